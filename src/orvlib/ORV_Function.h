#pragma once
// The host actions and the library's small utilities.
//
// Every action is a one-line JSON object sent through ORV_Bridge::callNativeFunction:
// {"action":"<name>" then each field in a fixed order, no whitespace}. Text fields are
// JSON strings (quotation mark, reverse solidus and control characters escaped, every
// other character as it is); integers are bare decimals; the coordinates of
// get_distance_between are numbers of at most six significant digits written as
// strings.
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "orvlib/ORVLib_Delegate.h"

namespace ve {
class Node;
}


class ORV_Function {
public:
    // Actions (reply ignored unless a result is returned).
    static void openUrl(std::string url);
    static void shareFeedToTwitter(std::string message, SocialDelegate* delegate);
    static void shareFeedToFacebook(std::string message, std::string name, std::string caption, std::string desc,
                                    std::string url, std::string pictureUrl, SocialDelegate* delegate);
    static void rate();
    static void checkForRate();
    static void vibrate(int seconds);
    static void createDirectoryInPath(std::string dir);
    static void createDirectoryInParent(std::string dir, std::string parent);
    static bool isFileExist(std::string file);        // the reply is exactly "true"
    static int getFileCount(std::string dir);         // leading decimal integer, else 0
    static void deleteFolder(std::string dir);
    static int getAvailableDiskSpace();               // leading decimal integer, else 0
    static std::string getWritableExternalPath();     // the reply itself
    static void copyToClipboard(std::string text);
    static void sendEmail(std::string subject, std::string body);
    static void playBackgroundMusic();
    static void downloadFile(std::string path, std::string filename, FileDownloadDelegate* delegate);
    static std::string readFile(std::string filename);
    static void analyticsSendScreenName(std::string name);
    static void analyticsSendEvent(std::string category, std::string act, std::string label, long value);
    static void saveToGallery(std::string file, std::string folder, std::string namePrefix, StandardDelegate* delegate);
    // The desktop's file chooser for a sound file: the delegate hears 1 "sound_file" with
    // the path, or 0 "cancelled" / "no_chooser".
    static void chooseSoundFile(std::string title, std::string filterName, StandardDelegate* delegate);
    // Opens the gallery's folder (or a folder inside it) in the desktop's file manager.
    static void openGalleryFolder(std::string folder);
    static void saveLocationData();
    static void createAlarm(std::string name, std::string content, int hours, int minutes, std::string soundUri,
                            int recurrenceType, long expirationTime);
    static void deleteAlarm(std::string name);
    static void closeActivity();
    static bool isPackageAvailable(std::string package);
    static void shareDialog(std::string subject, std::string message);
    static void tellFriend(std::string message, std::string subject, std::string textToShare);
    static void shareFileDialog(std::string mimeType, std::string fileUri);
    static int getDistanceBetween(float startLatitude, float startLongitude, float endLatitude, float endLongitude);
    static void requestPermission(std::string type, StandardDelegate* delegate);
    static void requestPermissions(std::vector<std::string> types, StandardDelegate* delegate);

    // Message pieces, also used by other JSON texts of the application.
    static std::string jsonString(const std::string& text);  // quoted and escaped
    // The leading decimal integer of a reply ("12abc" gives 12), 0 when there is none.
    static int leadingInteger(const std::string& reply);

    // Time from the engine's clock.
    static int getMilisecond();
    static int getSecondNow();
    static int getDayMilisecond();
    // 0 when a equals b; otherwise a + r (b - a) truncated toward zero, r in [0, 1).
    static int random(int a, int b);

    static std::string to_string(int value);
    static std::string to_string(unsigned int value);
    static std::string to_string(long value);
    static std::string to_string(float value);  // six significant digits
    // n left-padded with zeros to width characters.
    static std::string numberWithZero(int n, int width);
    // "MM:SS" of a duration in milliseconds.
    static std::string hourFormat(long milliseconds);
    static std::string trim(const std::string& text);  // spaces only
    static std::string replace(std::string text, std::string from, std::string to);
    // The pieces between separators of the first length bytes; empty pieces dropped.
    static std::vector<std::string> splitString(const char* data, int length, char separator);
    static std::vector<std::string> splitString(unsigned char* data, int length, char separator);
    static int getIndexFromVector(std::vector<int> values, int value);
    static float degreeBetweenTwoPoints(ve::Point a, ve::Point b);
    // Pauses (resumes) the scheduled callbacks and actions of the node and all its
    // descendants; layers among them also have touch and back-key input switched off (on).
    static void recursivelyPause(ve::Node* node);
    static void recursivelyResume(ve::Node* node);

    static std::string base64encode(const unsigned char* data, unsigned int length);
    static std::string base64decode(const std::string& text);

    // Background music on the engine's audio engine: play does not loop, stop keeps
    // the loaded data.
    static void preloadBackgroundMusic(std::string path);
    static void playBackgroundMusic(std::string path);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static void setMediaVolume(int percent);
};
