// "velmira times --month / --ramadan": the outputs, the files and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using testing_support::runProgram;

// By the arithmetical calendar (1 Ramadan 1448 on 8 February 2027, 30 days).
const std::string kJakarta = " --lat -6.1754 --lon 106.8272 --zone Asia/Jakarta --method 7 --juristic 0 --calendar tabular";

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of a PDF as poppler reads it.
std::string pdfText(const std::string& path) {
    FILE* pipe = ::popen(("pdftotext -layout " + path + " -").c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pipe) ::pclose(pipe);
    return out;
}

TEST(TimetableCommand, TheMonthAndRamadanInEachFormat) {
    auto csv = runProgram("times --ramadan 1448 --format csv" + kJakarta);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("date,hijri,imsak,fajr,sunrise,dhuha,dhuhr,asr,maghrib,isha\r\n", 0), 0u);
    EXPECT_EQ(countOf(csv.out, "\r\n"), 31u);
    EXPECT_NE(csv.out.find("\r\n2027-03-09,1448-09-30,"), std::string::npos) << "the last day";

    auto table = runProgram("times --month 2027-02 --lang en" + kJakarta);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out.rfind("Prayer timetable, February 2027\n", 0), 0u) << table.out;
    EXPECT_NE(table.out.find("Date        Hijri      Imsak   Fajr    Sunrise Dhuha   Dhuhr   Asr     Maghrib Isha"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("2027-02-08  1448-09-01 04:29   04:39   05:53   06:21   12:10   15:26   18:20   19:31"),
              std::string::npos);

    auto json = runProgram("times --month 2027-02 --format json" + kJakarta);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(countOf(json.out, "\"dhuha\":"), 28u);

    // Without --calendar, the calendar in force: Indonesia's, MABIMS.
    auto own = runProgram("times --ramadan 1448 --lang en --lat -6.1754 --lon 106.8272 --zone Asia/Jakarta");
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_NE(own.out.find("Hijri calendar: MABIMS (government)\n"), std::string::npos) << own.out;

    auto ics = runProgram("times --ramadan 1448 --format ics" + kJakarta);
    ASSERT_EQ(ics.status, 0) << ics.err;
    EXPECT_EQ(countOf(ics.out, "BEGIN:VEVENT"), 150u) << "five prayers on thirty days";
}

TEST(TimetableCommand, TheDaysTableAndJsonCarrySunriseAndDhuha) {
    const std::string kDay = " --lat -6.1754 --lon 106.8272 --zone Asia/Jakarta --method 7 --juristic 0";
    auto table = runProgram("times --date 2027-02-08 --format table" + kDay);
    EXPECT_NE(table.out.find("Sunrise  05:53\nDhuha    06:21\n"), std::string::npos) << table.out;
    auto json = runProgram("times --date 2027-02-08 --format json" + kDay);
    EXPECT_NE(json.out.find("\"sunrise\":\"05:53\",\"dhuha\":\"06:21\""), std::string::npos) << json.out;
    auto line = runProgram("times --date 2027-02-08" + kDay);
    EXPECT_EQ(line.out, "04:29|04:39|12:10|15:26|18:20|19:31|\n") << "the line keeps its six fields";
}

TEST(TimetableCommand, ThePdfIsAnA4PageInEitherLanguage) {
    testing_support::TempDir dir;
    const struct { const char* lang; const char* title; const char* heading; } kCases[] = {
        {"id", "Jadwal Imsakiyah Ramadan 1448 H", "Kalender Hijriah"},
        {"en", "Ramadan 1448 AH timetable", "Hijri calendar"},
    };
    for (const auto& c : kCases) {
        const std::string file = dir.file(std::string("ramadan-") + c.lang + ".pdf");
        auto r = runProgram("times --ramadan 1448 --format pdf --out " + file + " --lang " + c.lang + kJakarta);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(file).rfind("%PDF-", 0), 0u);
        const std::string text = pdfText(file);
        EXPECT_NE(text.find(c.title), std::string::npos) << text;
        EXPECT_NE(text.find(c.heading), std::string::npos);
        EXPECT_NE(text.find("-6.1754, 106.8272 Asia/Jakarta (UTC+07:00)"), std::string::npos) << text;
        EXPECT_NE(text.find("04:29"), std::string::npos);
        EXPECT_NE(text.find("18:12"), std::string::npos) << "the last day's Maghrib";
    }
    FILE* info = ::popen(("pdfinfo " + dir.file("ramadan-en.pdf")).c_str(), "r");
    char buffer[4096];
    size_t n = info ? std::fread(buffer, 1, sizeof buffer, info) : 0;
    if (info) ::pclose(info);
    EXPECT_NE(std::string(buffer, n).find("(A4)"), std::string::npos) << std::string(buffer, n);
}

TEST(TimetableCommand, BadArgumentsSayWhatIsWrongOnOneLine) {
    const struct { const char* args; const char* message; } kCases[] = {
        {"times --month 2027-13", "--month 2027-13 is not a month YYYY-MM"},
        {"times --month 2027-2", "--month 2027-2 is not a month YYYY-MM"},
        {"times --month 2027-02 --ramadan 1448", "--month and --ramadan exclude each other"},
        {"times --ramadan 1448 --format pdf", "--format pdf needs --out FILE"},
        {"times --ramadan 1448 --format line", "--format line is not one of table, csv, json, ics, pdf"},
        {"times --ramadan 1448 --calendar lunar", "--calendar lunar is not one of tabular, ummalqura, mabims, khgt"},
        {"times --ramadan 1448 --lang fr", "--lang fr is not id or en"},
        {"times --ramadan 0", "--ramadan"},
        {"times --month 2027-02 --date 2027-02-01", "unknown option --date"},
        {"times --month 2027-02 --lat 100 --lon 0", "--lat"},
    };
    for (const auto& c : kCases) {
        auto r = runProgram(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(countOf(r.err, "\n"), 1u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    }
    auto missing = runProgram("times --ramadan 1448 --format csv --out /nonexistent-folder/x.csv" + kJakarta);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("the folder /nonexistent-folder does not exist"), std::string::npos) << missing.err;
}

}  // namespace
