#pragma once
// The desktop's file chooser for one file: the xdg-desktop-portal FileChooser over the
// session bus, else zenity, else kdialog. It runs on a worker thread (the chooser is
// the user's for as long as they take); the answer is collected on the main thread.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace host {

struct FileChoice {
    enum Outcome { Chosen, Cancelled, NoChooser };
    Outcome outcome = NoChooser;
    std::string path;     // the chosen file (Chosen)
    std::string chooser;  // "portal", "zenity", "kdialog" or empty
};

// The chooser's filter: its name and glob patterns ("*.mp3").
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// One choice, asked and answered on the calling thread.
FileChoice chooseFile(const std::string& title, const FileFilter& filter);
// The portal alone: nothing when no portal answers on the session bus.
bool chooseWithPortal(const std::string& title, const FileFilter& filter, FileChoice* choice);

class FileChooser {
public:
    ~FileChooser();
    // Starts a choice unless one is open; false when one is.
    bool start(const std::string& title, const FileFilter& filter);
    bool pending() const { return running_; }
    // The answer once the choice has ended (then the chooser is free again).
    bool collect(FileChoice* choice);

private:
    struct Answer {  // shared with the worker, which may outlive the chooser
        std::atomic<bool> done{false};
        FileChoice choice;
    };
    std::thread worker_;
    std::shared_ptr<Answer> answer_;
    std::atomic<bool> running_{false};
};

}  // namespace host
