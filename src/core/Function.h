#pragma once
// Text and number formatting, splitting, the great-circle distance and the Qibla
// direction, shared by the screens. Everything here is stateless.
#include <cstddef>
#include <locale>
#include <string>
#include <vector>

// Number punctuation with "," between groups of three integer digits.
class comma_numpunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

class Function {
public:
    // The last `width` characters of "000000" followed by text: ("7", 2) -> "07",
    // ("123", 2) -> "23". A width beyond 6 plus the text length gives the whole
    // padded text; a width of 0 or less gives "".
    static std::string zeroPad(const std::string& text, int width);
    static std::string zeroPad(int value, int width);
    // HH:MM:SS of a number of seconds (parts truncated, each zero-padded to 2).
    static std::string secondToString(float seconds);
    // H:M:S -> H*3600 + M*60 + S. A text without three ':'-separated parts gives 0.
    static float stringToSecond(const std::string& text);
    // Today's local date as "Sun, 20 December 2026" (C locale).
    static std::string getTodayString();
    // Great-circle distance in metres (haversine, Earth radius 6,371,000 m); degrees in.
    static double getDistance(double lat1, double lon1, double lat2, double lon2);
    // Fixed point with `decimals` digits and "," thousands: (1234567.891, 2) -> "1,234,567.89".
    static std::string numberFormatWithCommas(double value, int decimals);
    // Pieces between separators by the line-reading rule: empty pieces between two
    // separators are kept, a trailing separator adds no last piece, "" gives none.
    static std::vector<std::string> splitString(const std::string& text, char separator);
    // Pieces of a byte buffer; empty pieces are dropped.
    static std::vector<std::string> splitString(const unsigned char* bytes, std::size_t length, char separator);
    static std::vector<std::string> splitString(const char* bytes, std::size_t length, char separator);
    // Direction of the Kaaba in degrees clockwise from north, 0 to 360.
    static double qibla(double latitude, double longitude);
    // The text as a search compares it: lower case, Latin accents and the dots of the
    // transliterations dropped ("Ürümqi" → "urumqi", "São Paulo" → "sao paulo", "đồng" →
    // "dong", "Al-Fātiḥah" → "al-fatihah"), ʿ and ʾ left out; other characters as they are.
    static std::string searchKey(const std::string& utf8);
    // The pattern with every "{name}" replaced by the value (the string tables' texts).
    static std::string fillPlaceholder(std::string pattern, const std::string& name, const std::string& value);
    // The first n characters (not bytes) of a UTF-8 text: "Sen" of "Senin".
    static std::string firstCharacters(const std::string& utf8, std::size_t n);
};
