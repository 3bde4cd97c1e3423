#pragma once
// What both programs (the `velmira` command and the application) set up first.
namespace velmira {

// Every setting declared, then the user's configuration file read.
void defineSettings();
// Resources: the generated tree, then the authored one (with its layouts), then the
// installed copy.
void setResourcePaths();

}  // namespace velmira
