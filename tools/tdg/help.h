// tdg --help and tdg help COMMAND: what the tool does, its commands and
// their options, on standard output.
#pragma once

// Arguments after "help" (or none): the tool's help, or one command's.
// Status 0; 1 for a command tdg does not have (said on standard error).
int CmdHelp(int argc, char** argv);
