#pragma once
// "velmira settings": every setting with its value and where the value comes from
// (keys masked); "--sample" prints a configuration file with every setting's default.
#include <string>
#include <vector>

int runSettingsCommand(const std::vector<std::string>& args);
