#pragma once
// File operations answered by the host's bridge class, and the generic calls of a
// host class's static methods by name.
#include <string>

class ORV_FileUtils {
public:
    // The host's external writable directory with "/" appended; the empty text when
    // the host gives none (never "/", which would point at the root).
    static std::string getWriteablePathExternal();
    // Creates dir under the external writable directory.
    static bool createDirectoryInPath(const char* dir);
    static bool isFileExist(const char* path);
    static int getFileCountInFolder(const char* dir);
    static bool deleteFolder(const char* dir);
    // The host's free space as a 32-bit integer (held at the largest int).
    static int getAvailableDiskspace();

    // A host class's static method "()Ljava/lang/String;" / "()I" and the forms with
    // one text parameter. A text stays valid until the end of the current frame; null
    // when the method is missing. A missing integer method gives 0.
    static const char* getStringJava(const char* className, const char* methodName);
    static int getIntegerJava(const char* className, const char* methodName);
    static const char* getStringWithParamJava(const char* className, const char* methodName, const char* param);
    static int getIntegerWithParamJava(const char* className, const char* methodName, const char* param);
};
