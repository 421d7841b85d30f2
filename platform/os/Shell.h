// Starting other programs and opening files and web addresses.  Everything goes through an
// argument vector handed to the program directly: no text is ever given to a shell, so quotes,
// blanks, ';', '$()' or a leading '-' in a stored path or address reach the program as they are.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The full path of an executable found through PATH (or the name itself when it holds a '/' and
// is executable); empty when there is none.
std::wstring FindProgramInPath(const std::wstring& name);

// Starts program with the arguments, detached from ours (its exit is collected in the
// background).  False when it could not be started.
bool LaunchProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                   const std::wstring& workingFolder = std::wstring());

// Opens a web address, a file or a folder with the desktop's default handler (xdg-open).
bool OpenWithDesktop(const std::wstring& target);

// Starts program with the arguments after asking for administrator rights (pkexec).
bool LaunchElevated(const std::wstring& program, const std::vector<std::wstring>& arguments);

// The Windows "open" verb: an executable file is started with the parameters, anything else
// (a document, a folder, a web address) is opened with the desktop's handler.
bool ShellOpen(const std::wstring& file, const std::wstring& parameters = std::wstring());

// Splits a parameter text into arguments the way a command line is read: blanks separate,
// double quotes group, a backslash before a quote makes it literal.  Nothing is expanded.
std::vector<std::wstring> SplitParameters(const std::wstring& parameters);

// setenv for a variable the program sets for itself (SDL's settings, the window backend): the
// programs started above get the user's own value (or none) instead.
void SetProgramVariable(const char* name, const char* value, bool overwrite);

// Which program OpenWithDesktop and LaunchElevated start; tests point these elsewhere.
void SetDesktopOpener(const std::wstring& program);   // default "xdg-open"
void SetElevationHelper(const std::wstring& program);  // default "pkexec"
std::wstring ElevationHelper();

}  // namespace plat
