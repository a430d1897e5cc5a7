// The services the game asks of its host: an 80x25 colour text console, a keyboard, a tone
// speaker, text-file streams in the current directory, the names of the board files, a calendar
// clock and a random generator. The game includes this header and nothing of curses or the audio
// library.
//
// Behind it stands one host at a time (host.h): the terminal host (src/terminal/) and the web
// host (src/web/) for players, and the scripted host for tests. Every screen change lands in the
// 80x25 cell model first; the host mirrors the model to the player before every blocking wait, so
// whatever was written shows at once.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// ---- console (services.cpp) ----
// Columns are 1..80 and rows 1..25. Colours are 0..15, plus 128 for blinking text.

// Every cell becomes a blank in the current text colour; the cursor goes to (1, 1).
void ClearScreen();
// Puts the cursor at (column, row); the next write starts there. Values outside the screen are
// brought to its edge.
void GotoXY(int column, int row);
// Sets the colour of later console output. The background is always black.
void TextColour(int colour);
// The sixteen console colours, and what added to one makes its text blink.
constexpr int kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
              kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
              kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
constexpr int kBlinking = 128;
constexpr int kBlinkingLightGrey = kLightGrey + kBlinking;
// Console output: formatted text ("%d", "%s", "%c") at the cursor in the current text colour.
// LF moves one row down in the same column, CR to column 1, BS one column left; every other
// code 0..255 is drawn as its glyph. Wraps after column 80 and scrolls below row 25.
void CPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Standard output: as console output, but each cell keeps its colour, a line end goes to column 1
// of the next row and a TAB to the next multiple of eight columns.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The cursor is seen (as an underline) or not.
void SetCursorVisible(bool visible);

// ---- keyboard and mouse (services.cpp) ----
// Blocks for the next key and returns its code 0..255: Enter 13, Backspace 8, Escape 27,
// printable keys their code page 437 code. Keys struck earlier come first, in order; a click
// that came before the key is passed over.
int ReadKey();
// Returns at once: true while a key is waiting to be read. Clicks waiting before it are passed
// over, so that throwing away what is waiting throws away the clicks too.
bool KeyWaiting();
// What the player did: struck a key, or clicked a cell with the mouse. A click is a press of the
// first (left) button; the other buttons, the releases and the wheel never come to the game.
enum class Action { kKey, kClick };
struct Input {
  Action action = Action::kKey;
  int key = 0;     // kKey: the code, as ReadKey gives it
  int column = 0;  // kClick: the cell clicked, 1..80 and 1..25; 0 and 0 for a click beside
  int row = 0;     // the game's screen (a terminal larger than 80x25)
  bool operator==(const Input&) const = default;
};
// Blocks for the next key or click, in the order they came. Where the player has no mouse (or
// turned it off) only keys come.
Input ReadInput();

// ---- speaker and time (services.cpp) ----
// A tone sounds until it is replaced by another or switched off.
void ToneOn(int hertz);
void ToneOff();
// While the speaker is muted a tone sounds nothing (the screen is still shown first); the
// waits keep their lengths, so the game's timing is the same.
void SetSpeakerMuted(bool muted);
// Blocks for the given number of milliseconds.
void Wait(int milliseconds);
// Ends the program with the given exit status, leaving the terminal as it was found.
[[noreturn]] void EndProcess(int status);
// A line for the player's shell: written on standard output, with a line end, once the game has
// given the terminal back at its normal end (a host beside a page shows it at once). A later
// call replaces it.
void SayAfterExit(const std::string& line);
// The line that SayAfterExit left ("" for none).
const std::string& LineAfterExit();
// The code of the board on screen, given as the game shows it under the board, so that the host
// may offer the board beside the screen in a form of its own. Returns at once.
void OfferBoardCode(const std::string& code);
// The cell (column, row) shows the letter of a light in `state`: 0 off, 1..3 the number of its
// ON colour. A host may name the light in words beside the screen (for a screen reader) for as
// long as the cell shows the letter. Returns at once.
void OfferLightState(int column, int row, char letter, int state);
// The code offered last no longer shows: the host takes away what it offered for it. Returns at
// once; nothing happens while no code is offered.
void WithdrawBoardCode();

// ---- clock and random numbers (random.cpp) ----
// The calendar time in whole seconds.
long CalendarSeconds();
// A date of the calendar.
struct Date {
  int year;
  int month;
  int day;
};
// Today by the local clock of the machine the game runs on (the browser's, for the page).
Date Today();
// Seeds the generator; Random then yields integers 0..32767.
void SeedRandom(unsigned seed);
int Random();

// ---- decimal conversion (random.cpp) ----
// A decimal value as the game's files hold it: leading blanks skipped, an optional sign, digits
// up to the first other character; text without digits gives 0. Kept to 16 bits, signed.
short DecimalValue(const char* text);

// ---- board files (listing.cpp) ----
// The names of the board files (*.brd) of the current directory that the player can type
// (IsTypableBoardName), regular files only, in byte order. Draws nothing.
std::vector<std::string> BoardNames();
// The current directory as the player would type it: under the home directory ($HOME) it
// starts with "~".
std::string FolderAsTyped();
// The place of the board files as the player knows it, from the host (services.cpp): the
// folder as typed at a terminal, another name where the host keeps the files itself.
std::string FolderForPlayer();
// The name of an existing file of the current directory that equals `name` but for the case of
// its letters, or `name` itself when there is none.
std::string MatchNameIgnoringCase(const std::string& name);
// Whether a file of the current directory, of any kind (a dangling link too), has `name` but
// for the case of its letters.
bool NameTaken(const std::string& name);
// A board file name the player could type at the prompt: one to eight letters, digits or '!',
// then ".brd" in any case.
bool IsTypableBoardName(const std::string& name);
// The folder of the course, the boards that come with the game, which the game only reads: the
// installed one under the game's data folder, else course/ beside the program (a build tree);
// "" when there is neither. Looked for once.
const std::string& CourseFolder();
// Makes `folder` the course's folder ("" for none) in place of the one looked for.
void SetCourseFolder(const std::string& folder);
// The names of the course's board files that the player can type, regular files only, in byte
// order; none without a course.
std::vector<std::string> CourseBoardNames();

// ---- saves shared with other copies of the game (savefiles.cpp) ----
// Two copies of the game may share a directory. A read-modify-write of one of its files holds a
// SaveLock from the re-read of the file to its replacing, so that no other copy saves in
// between; every save (a stream in mode "w") holds one from its opening to its closing. The lock
// is an advisory flock on the current directory itself: a save renames a new file over the old
// one, so a lock on the file would stay behind on the old version, and a lock file would be one
// more file in the player's directory. A SaveLock taken while this copy holds one nests in it.
// Blocks while another copy saves, 2 s at the most.
class SaveLock {
 public:
  SaveLock();
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // False when another copy held the lock all the while: the save must not go ahead. On a file
  // system without locks, true: a lone copy saves as ever.
  bool Held() const { return held_; }

 private:
  bool held_ = false;
};
// A file that is updated in place wherever it lives (a board named on the command line, which
// players with game directories of their own may share) is locked itself as well, inside the
// SaveLock: a FileLock from the re-read of the file to its last write. An advisory flock on the
// file; blocks while another copy holds it, 2 s at the most.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // False when another copy held the file's lock all the while. True when the file cannot be
  // opened (the re-read finds out why) or its file system has no locks.
  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};
// Removes what saves of an earlier run left behind when they were stopped (killed, or the
// machine went down): the temporary files of the game's own names, nothing else. Call at start.
void RemoveStaleTempFiles();
// Saves that are kept together, as the files of a first start are. While a SaveBatch lives, a
// save still puts its file's bytes on disk before its new version takes the old one's place, but
// the folder is not synced after the rename and the host is not told (FilesSaved); when the last
// SaveBatch ends, the folder is synced once and the host told once, if anything was saved. A
// crash meanwhile leaves each file old or new, never torn, as ever.
class SaveBatch {
 public:
  SaveBatch();
  ~SaveBatch();
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;
};

// ---- text from the player on a terminal line (escaped.cpp) ----
// `text` with every byte a terminal could act on escaped as `ls -b` does: \a \b \f \n \r \t \v,
// a backslash doubled, any other control, C1 code or byte of no UTF-8 character as \ and three
// octal digits (ESC is \033). Printable UTF-8 stays as it is.
std::string Escaped(std::string_view text);

// ---- the game directory (directory.cpp) ----
// Makes `path` the current directory, creating it first, with any missing parents, with mode
// 0700; a directory that exists keeps its mode. False, with the reason in `why` (one line naming
// the directory), when it cannot be created or entered. Where `made` is given, it tells whether
// the directory itself was missing and has just been made.
bool EnterDirectory(const std::string& path, std::string& why, bool* made = nullptr);
// Whether the current directory holds nothing at all: no file, folder or link of any name.
bool DirectoryEmpty();
// The player's home directory: $HOME, or the password database's entry when HOME is unset or
// not absolute; nullptr when neither gives one.
const char* HomeDirectory();

// ---- text-file streams (textstream.cpp) ----
// A text file of the current directory, as the game's files are kept: a line feed written
// becomes CR LF on disk, a CR LF read becomes one line feed, and a lone LF also ends a line.
// Positions are byte offsets of the file.
//
// Mode "r" reads, "r+" reads and updates in place (regular files only, never through a symbolic
// link), and "w" writes a new version of the file that replaces the old one only when Close
// succeeds: the old file or the new one is on disk, never a torn one. A symbolic link of the
// player's is kept: "w" writes through it, its target replaced beside it, and refuses a link to
// no file (kNotAFile), leaving it as it is. Each user of a file holds a
// stream of its own, open for as long as it uses the file. A file whose owner has no write bit is
// not writable, whoever runs the game: "r+" and "w" refuse it.
//
// A reader gives the most bytes its format can hold: a longer file does not open (kTooLong),
// however long it is, and reads stop at that bound if the file grows while it is read.

// Why a stream did not open, or why its reading stopped short.
enum class FileFault {
  kNone,
  kMissing,      // there is no file of that name
  kUnreadable,   // it is there but cannot be read: permissions, or a read error
  kTooLong,      // longer than its reader's bound: damaged
  kNotAFile,     // a directory, pipe or device; for "r+" a symbolic link; for "w" a link to none
  kNotWritable,  // "r+", "w": the file or its directory cannot be written
  kBusy,         // "w": another copy of the game held its save lock too long
};

class TextStream {
 public:
  // A bound no file reaches.
  static constexpr long kNoBound = -1;

  TextStream() = default;
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  // A stream still open is closed; a new version that was never closed is thrown away.
  ~TextStream();

  // Opens `name` in mode "r", "r+" or "w"; `most` bounds the bytes "r" and "r+" read. False
  // when the file cannot be opened so (Fault() says why), and when this stream is still open on
  // a file (which stays open as it was).
  bool Open(const char* name, const char* mode, long most = kNoBound);
  // Reads `bytes` as if they were a file opened in mode "r": a file read once into memory. False
  // when this stream is still open.
  bool OpenBytes(const std::string& bytes);
  bool IsOpen() const { return file_ != nullptr; }
  // Why the last Open failed, or why reading stopped before the end of the file (a read error,
  // the bound); kNone otherwise.
  FileFault Fault() const { return fault_; }
  // The rest of the file from the position, as it is on disk (CR LF kept), up to the bound.
  // False on a read error or when the file goes past its bound.
  bool ReadAll(std::string& bytes);
  // Reads at most size - 1 characters into buffer, up to and including a line feed, and ends
  // them with a zero; a CR LF pair counts as one character. Returns how many were read (a zero
  // byte of the file among them), 0 when nothing was left to read.
  int GetLine(char* buffer, int size);
  // The next character (a CR LF pair gives '\n'), or EOF.
  int GetChar();
  // True once a read has come to the end of the file.
  bool AtEnd() const { return atend_; }
  // Writes text, each '\n' as CR LF.
  void Put(const std::string& text);
  // Writes bytes as they are to stand on disk: no line end is changed.
  void PutBytes(const std::string& bytes);
  void PutChar(char c);
  // The most bytes one Print writes.
  static constexpr int kPrintMost = 511;
  // Writes as printf would, each '\n' as CR LF; a longer text than kPrintMost is not written and
  // fails the stream, so that Close says the save was lost.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  long Tell();
  bool Seek(long offset);
  // Cuts the file at `offset` (mode "r+" only).
  bool Truncate(long offset);
  // Closes the file; for "w" this is when the new version takes the old one's place. False when
  // anything written was lost (the old version is then still on disk).
  bool Close();

 private:
  // Every member as a stream just opened on `name` (or on `memory`) has it.
  void Reset(std::string name, std::string memory, long most, bool readonly);
  // The two halves of Open: the file itself, for reading or updating; a new version of it, for
  // writing. Each gives the descriptor, or -1 with fault_ set.
  int OpenExisting(const char* name, bool update, long most);
  int OpenNewVersion(const char* name);
  std::FILE* file_ = nullptr;
  std::string name_;
  std::string tempname_;  // mode "w": the new version until Close renames it over the old
  int tempslot_ = -1;     // mode "w": its place on the list of saves under way
  std::unique_ptr<SaveLock> lock_;  // mode "w": held from Open to Close
  std::string memory_;    // OpenBytes: the bytes read
  long most_ = kNoBound;
  long position_ = 0;     // bytes read from the start, to hold reads to `most_`
  FileFault fault_ = FileFault::kNone;
  bool atend_ = false;
  bool failed_ = false;
  bool writing_ = false;   // mode "w"
  bool readonly_ = false;  // mode "r"
};
