// The commands of tdg. Each takes the arguments after its own name and
// returns the exit status.
#pragma once

int CmdBuild(int argc, char** argv);
int CmdContents(int argc, char** argv);
int CmdText(int argc, char** argv);
int CmdSearch(int argc, char** argv);
int CmdDump(int argc, char** argv);
int CmdSource(int argc, char** argv);
