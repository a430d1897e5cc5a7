//# allFunctionsCalledOnLoad
// (The line above, at the very top of a script, has chromium compile all of the script's
// functions as it reads the script, off the page's one thread where it can, rather than each
// on that thread at its first call: the start runs nearly all of them.)
