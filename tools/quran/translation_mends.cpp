#include "translation_mends.h"

namespace quran {

namespace {

const std::string kOpen = "\xE2\x80\x9C";   // “
const std::string kClose = "\xE2\x80\x9D";  // ”

// One edit of one ayah: `from` replaced by `to`, or `to` appended when `from` is null.
struct Mend {
    int surah, ayah;
    const char* from;
    const char* to;
};

// The edits, in the order they apply (after the opening-mark rule).
const Mend kMends[] = {
    {2, 54, nullptr, "”"},
    {2, 138, "Sibgah Allah.”", "“Sibgah Allah.”"},
    {2, 139, nullptr, "”"},
    {2, 248, nullptr, "”"},
    {2, 270, nullptr, "."},
    {3, 47, nullptr, "”"},
    {3, 64, "tuhan-tuhan selain Allah. Jika", "tuhan-tuhan selain Allah.” Jika"},
    {4, 78, "(sedikit pun)?”", "(sedikit pun)?"},
    {5, 12, "“Aku bersamamu.” Sungguh", "“Aku bersamamu. Sungguh"},
    {6, 135, nullptr, "”"},
    {6, 145, nullptr, "”"},
    {7, 29, nullptr, "”"},
    {7, 32, "rezeki yang baik-baik? Katakanlah", "rezeki yang baik-baik?” Katakanlah"},
    {7, 38, "lebih dahulu dari kamu. Setiap kali", "lebih dahulu dari kamu.” Setiap kali"},
    {7, 38, "kepada mereka” Allah", "kepada mereka.” Allah"},
    {7, 59, nullptr, "”"},
    {7, 69, "beruntung. ”", "beruntung.”"},
    {11, 31, "penglihatanmu, “Bahwa Allah", "penglihatanmu, ‘Bahwa Allah"},
    {11, 31, "orang-orang yang zalim.”", "orang-orang yang zalim.’”"},
    {12, 21, "istrinya,” Berikanlah", "istrinya, “Berikanlah"},
    {12, 41, "penjara, “Salah seorang", "penjara, salah seorang"},
    {12, 53, nullptr, "”"},
    {14, 6, nullptr, "”"},
    {14, 8, nullptr, "”"},
    {15, 8, nullptr, "."},
    {17, 53, nullptr, "”"},
    {17, 57, "(harus) ditakuti.”", "(harus) ditakuti."},
    {17, 111, nullptr, "”"},
    {18, 110, "Yang Maha Esa.” Maka", "Yang Maha Esa. Maka"},
    {19, 26, "katakanlah, “Sesungguhnya", "katakanlah, ‘Sesungguhnya"},
    {19, 26, "pada hari ini.”", "pada hari ini.’”"},
    {20, 1, nullptr, "."},
    {20, 17, "wahai Musa? ”", "wahai Musa?”"},
    {20, 44, nullptr, "”"},
    {20, 47, "katakanlah, “Sungguh", "katakanlah, ‘Sungguh"},
    {20, 48, "(tidak mempedulikannya).”", "(tidak mempedulikannya).’”"},
    {20, 88, "berkata, “Inilah Tuhanmu", "berkata, ‘Inilah Tuhanmu"},
    {20, 88, "telah lupa.”", "telah lupa.’”"},
    {20, 114, "ilmu kepadaku. ”", "ilmu kepadaku.”"},
    {21, 89, nullptr, "”"},
    {22, 10, nullptr, "”"},
    {22, 15, "ke langit-langit, ) lalu", "ke langit-langit, lalu"},
    {22, 29, nullptr, "”"},
    {23, 27, nullptr, "”"},
    {23, 103, nullptr, "."},
    {26, 1, nullptr, "."},
    {26, 83, "Ibrahim berdoa),", "(Ibrahim berdoa),"},
    {28, 1, nullptr, "."},
    {28, 58, "mewarisinya.”", "mewarisinya."},
    {29, 23, nullptr, "”"},
    {34, 11, "yaitu) buatlah", "(yaitu) buatlah"},
    {36, 1, nullptr, "."},
    {37, 25, "“Mengapa kamu tidak tolong-menolong?”", "‘Mengapa kamu tidak tolong-menolong?’”"},
    {38, 9, "Maha Pemberi?]", "Maha Pemberi?"},
    {38, 23, "berkata, “Serahkanlah", "berkata, ‘Serahkanlah"},
    {38, 23, "kepadaku! Dan dia", "kepadaku!’ Dan dia"},
    {38, 42, "Allah berfirman),", "(Allah berfirman),"},
    {40, 1, nullptr, "."},
    {40, 31, "hamba-hamba-Nya.”", "hamba-hamba-Nya."},
    {41, 1, nullptr, "."},
    {41, 22, "terhadapmu ) bahkan", "terhadapmu bahkan"},
    {41, 42, "yang) tidak akan", "(yang) tidak akan"},
    {42, 1, nullptr, "."},
    {42, 2, nullptr, "."},
    {43, 1, nullptr, "."},
    {44, 1, nullptr, "."},
    {44, 3, "diberkahi. ) Sungguh", "diberkahi. Sungguh"},
    {45, 1, nullptr, "."},
    {46, 1, nullptr, "."},
    {53, 6, nullptr, "."},
    {53, 32, "Yaitu) mereka", "(Yaitu) mereka"},
    {67, 9, "kami katakan, “Allah", "kami katakan, ‘Allah"},
    {67, 9, "kesesatan yang besar.”", "kesesatan yang besar.’”"},
    {71, 20, nullptr, "”"},
    {72, 3, "tidak beranak.”", "tidak beranak."},
    {96, 16, "yaitu) ubun-ubun", "(yaitu) ubun-ubun"},
};

bool isLetterOrDigit(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string openingMarksOpen(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, kClose.size(), kClose) == 0) {
            const char before = out.empty() ? ' ' : out.back();
            const size_t next = i + kClose.size();
            const unsigned char after = next < text.size() ? static_cast<unsigned char>(text[next]) : ' ';
            const bool wordStart = before == ' ' || before == '(' || before == '[';
            // A letter outside ASCII (é …) starts a word too.
            if (wordStart && (isLetterOrDigit(after) || after == '(' || after >= 0xC0)) {
                out += kOpen;
                i = next - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool mendIndonesianPunctuation(std::vector<SourceSurah>& surahs, std::vector<std::string>* opened, std::string* error) {
    for (auto& s : surahs)
        for (size_t a = 0; a < s.ayahs.size(); ++a) {
            std::string mended = openingMarksOpen(s.ayahs[a]);
            if (mended == s.ayahs[a]) continue;
            s.ayahs[a] = std::move(mended);
            if (opened) opened->push_back(std::to_string(s.number) + ":" + std::to_string(a + 1));
        }
    for (const Mend& m : kMends) {
        const std::string where = std::to_string(m.surah) + ":" + std::to_string(m.ayah);
        auto fail = [&](const std::string& why) {
            if (error) *error = "Indonesian translation " + where + ": " + why;
            return false;
        };
        if (m.surah < 1 || m.surah > static_cast<int>(surahs.size())) return fail("no such surah");
        auto& ayahs = surahs[static_cast<size_t>(m.surah - 1)].ayahs;
        if (m.ayah < 1 || m.ayah > static_cast<int>(ayahs.size())) return fail("no such ayah");
        std::string& text = ayahs[static_cast<size_t>(m.ayah - 1)];
        if (!m.from) {
            text += m.to;
            continue;
        }
        const size_t at = text.find(m.from);
        if (at == std::string::npos || text.find(m.from, at + 1) != std::string::npos)
            return fail(std::string("the mend expects \"") + m.from + "\" exactly once");
        text.replace(at, std::char_traits<char>::length(m.from), m.to);
    }
    return true;
}

}  // namespace quran
