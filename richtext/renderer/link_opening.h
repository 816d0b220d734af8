#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Opening the target of an "href" link.
namespace richtext {

// Opens target through the shell. When the shell cannot, starts the program
// that opens HTML files with the target as its one argument. Answers the
// shell's result (above 32 on success), or, after the fall-back, the result of
// starting the program (above 31 on success). A target the fall-back cannot
// pass as one argument (it holds a double quote) is not started: the answer
// is then the shell's error.
INT_PTR OpenLink(const std::string& target, int showCommand);

// The command line of the program that opens HTML files, as the ".htm"
// association gives it (environment variables expanded); empty when the
// association cannot be read.
std::string HtmlOpenCommand();

// The command line cut at its placeholder for the document: at the first "%1"
// in double quotes (the opening quote goes too), else at the first "%1", else
// the whole line.
std::string CutAtDocumentPlaceholder(std::string_view command);

// Appends a blank and argument in double quotes, with the backslashes before
// the closing quote doubled, so that a program splitting its command line the
// Windows way reads exactly argument. An argument holding a double quote
// cannot be passed so: nothing is appended and the answer is false.
bool AppendQuotedArgument(std::string& commandLine, std::string_view argument);

}  // namespace richtext
