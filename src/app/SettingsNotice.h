#pragma once
// Settings that cannot be saved (a read-only data folder, a full disk) are said where the
// user looks: besides the terminal's warning, the window shows a dialog over the screen
// that is open, naming the folder and the reason. Once for each store whose writes fail.
namespace velmira {

void watchSettingsSaving();

}  // namespace velmira
