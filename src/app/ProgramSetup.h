#pragma once
// What both programs (the `velmira` command and the application) set up first.
namespace velmira {

// Every setting declared, then the user's configuration file read.
void defineSettings();
// Resources: the generated tree, then the authored one (with its layouts), then the
// installed copy: at the prefix the program was built for, else beside the program, so
// that a package built from any build tree works.
void setResourcePaths();

}  // namespace velmira
