#pragma once
// Runs the program (VELMIRA_PROGRAM, defined by the test target) as a user would, with
// an empty store of its own (XDG_DATA_HOME in a temporary folder).
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace testing_support {

struct ProgramOutcome {
    int status;
    std::string out;
    std::string err;
};

inline ProgramOutcome runProgram(const std::string& args) {
    TempDir home;
    std::string errFile = home.file("stderr");
    std::string command = "XDG_DATA_HOME=" + home.path() + " " VELMIRA_PROGRAM " " + args + " 2>" + errFile;
    ProgramOutcome run{-1, {}, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::stringstream text;
    text << err.rdbuf();
    run.err = text.str();
    return run;
}

}  // namespace testing_support
