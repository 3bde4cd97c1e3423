// The settings panel of the home screen: every list's rows, initial row and effect, the
// store after leaving the panel, the language switch, the notification switches.
#include "home/home_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "alarms/AlarmTexts.h"
#include "core/Theme.h"
#include "engine/ui/check_box.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"

using namespace home_test;

namespace {

class Settings : public HomeTest {};

std::vector<std::string> numbered(int from, int to, int step, const std::string& unit) {
    std::vector<std::string> out;
    for (int n = from; step > 0 ? n <= to : n >= to; n += step) out.push_back(std::to_string(n) + " " + unit);
    return out;
}

// The reminder rows: the time itself, then 1 to 29 minutes before.
std::vector<std::string> reminderRows() {
    std::vector<std::string> out{"Tepat waktu"};
    for (int n = 1; n <= 29; ++n) out.push_back(std::to_string(n) + " menit sebelumnya");
    return out;
}

}  // namespace

int secondsOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 3600 + std::stoi(hhmm.substr(3, 2)) * 60; }

TEST_F(Settings, EveryListHasItsRowsItsInitialRowAndItsEffect) {
    struct Case {
        const char* button;
        int kind;
        std::vector<std::string> rows;
        const char* storeKey;
        int stored;       // the value in the store when the screen is built
        int initialRow;   // the row the list opens on
        int chosenRow;
        int field;        // the setting after the choice
        const char* title;
    };
    const std::vector<std::string> methods = {"Ithna Ashari (Syiah Imamiyah)",
                                              "Universitas Ilmu-Ilmu Islam, Karachi",
                                              "Masyarakat Islam Amerika Utara (ISNA)",
                                              "Liga Muslim Dunia (MWL)",
                                              "Umm al-Qura, Makkah",
                                              "Otoritas Umum Survei Mesir",
                                              "Kementerian Agama RI",
                                              "JAKIM, Malaysia",
                                              "MUIS, Singapura"};
    const std::vector<std::string> rules = {"Tengah malam", "Sepertujuh malam", "Menurut sudut"};
    const std::vector<Case> cases = {
        {"kalkulasiButton", MainScene::kMethodList, methods, "calculationMethod", 5, 5, 3, 3, "MWL"},
        {"kalkulasiButton", MainScene::kMethodList, methods, "calculationMethod", 1, 1, 0, 0, "Ithna Ashari"},
        // The authorities' rows come after the classic six; their stored values skip 6.
        {"kalkulasiButton", MainScene::kMethodList, methods, "calculationMethod", 5, 5, 6, 7, "Kemenag RI"},
        {"kalkulasiButton", MainScene::kMethodList, methods, "calculationMethod", 9, 8, 7, 8, "JAKIM"},
        {"lintangButton", MainScene::kHighLatitudeList, rules, "highLatitudeRule", 1, 0, 2, 3, "Menurut sudut"},
        {"metAsarButton", MainScene::kJuristicList, {"Syafi'i (standar)", "Hanafi"}, "juristicMethod", 0, 0, 1, 1,
         "Hanafi"},
        {"metAsarButton", MainScene::kJuristicList, {"Syafi'i (standar)", "Hanafi"}, "juristicMethod", 1, 1, 0, 0,
         "Syafi'i"},
        {"koreksiButton", MainScene::kCorrectionList, numbered(-10, 10, 1, "hari"), "hijriCorrection", 0, 10, 12, 2,
         "2 hari"},
        {"koreksiButton", MainScene::kCorrectionList, numbered(-10, 10, 1, "hari"), "hijriCorrection", -3, 7, 0, -10,
         "-10 hari"},
        {"notifAwalButton", MainScene::kReminderList, reminderRows(), "notifEarlier", 0, 0, 10, -10,
         "10 menit sebelumnya"},
        {"notifAwalButton", MainScene::kReminderList, reminderRows(), "notifEarlier", -29, 29, 0, 0,
         "Tepat waktu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " stored " + std::to_string(c.stored));
        store().setInteger(c.storeKey, c.stored);
        // A method the user chose (a store of an earlier version would be asked about it first).
        store().setInteger("calculationMethodSource", GlobalVariables::MethodChosen);
        start("2026-03-05T10:00:00");
        openSettings();
        tap(c.button);
        settle();
        ASSERT_NE(listDialog(), nullptr);
        EXPECT_EQ(listDialog()->dialogId, c.kind);
        std::vector<std::string> rows = listRows();
        if (!c.rows.empty()) {
            EXPECT_EQ(rows, c.rows);
        }
        EXPECT_EQ(listDialog()->selectedIndex, c.initialRow);
        std::string title = c.title ? c.title : rows[static_cast<size_t>(c.chosenRow)];
        choose(c.chosenRow);
        EXPECT_EQ(listDialog(), nullptr);
        EXPECT_EQ(textOf(c.button), title);
        EXPECT_EQ(store().getInteger(c.storeKey, 999), c.field) << "stored the moment it is chosen";
        back();
        settle();
        EXPECT_EQ(home()->menuMode, 0);
        EXPECT_EQ(store().getInteger(c.storeKey, 999), c.field);
    }
}

// The sounds found on this computer, named in the interface's language; a row stores
// its own value (no recorded call to prayer ships with the program).
TEST_F(Settings, TheSoundListOffersTheSoundsOfThisComputer) {
    const auto choices = velmira::alarms::alarmSoundChoices(0);
    ASSERT_FALSE(choices.empty());
    store().setInteger("adhanSound", choices.front().stored);
    start("2026-03-05T10:00:00");
    openSettings();
    tap("suaraAzanButton");
    settle();
    ASSERT_NE(listDialog(), nullptr);
    std::vector<std::string> names;
    for (const auto& c : choices) names.push_back(c.name);
    names.push_back("Pilih berkas suara…");  // then the rows that open the file chooser
    names.push_back("Subuh: pilih berkas suara…");
    EXPECT_EQ(listRows(), names);
    EXPECT_EQ(listDialog()->selectedIndex, 0);
    choose(static_cast<int>(choices.size()) - 1);
    EXPECT_EQ(store().getInteger("adhanSound", -1), choices.back().stored);
    EXPECT_EQ(textOf("suaraAzanButton"), choices.back().name);
}

// A prayer, then its minutes: the adjustment is stored and the schedule moves with it.
TEST_F(Settings, APrayersMinutesAreChosenInTwoSteps) {
    start("2026-03-05T10:00:00");
    const std::string isha = textOf("isyaClockText");
    openSettings();
    EXPECT_EQ(textOf("penyesuaianButton"), "Tidak ada");
    tap("penyesuaianButton");
    settle();
    ASSERT_NE(listDialog(), nullptr);
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Subuh 0 menit", "Zuhur 0 menit", "Asar 0 menit",
                                                    "Magrib 0 menit", "Isya 0 menit"}));
    choose(4);
    settle();
    ASSERT_NE(listDialog(), nullptr) << "the minutes of Isha";
    EXPECT_EQ(listDialog()->dialogId, MainScene::kAdjustMinutesList);
    EXPECT_EQ(listRows().size(), 61u);
    EXPECT_EQ(listRows().front(), "Isya -30 menit");
    EXPECT_EQ(listDialog()->selectedIndex, 30);
    choose(33);
    EXPECT_EQ(store().getInteger("adjustIsha", 0), 3);
    EXPECT_EQ(textOf("penyesuaianButton"), "Isya +3 menit");
    back();
    settle();
    EXPECT_EQ(secondsOf(textOf("isyaClockText")), secondsOf(isha) + 180);
}

TEST_F(Settings, TheRowsKeysAreTheValuesTheyStandFor) {
    start("2026-03-05T10:00:00");
    openSettings();
    struct Case { const char* button; int first, last; };
    for (const Case& c : std::vector<Case>{{"koreksiButton", -10, 10}, {"notifAwalButton", 0, -29}}) {
        tap(c.button);
        settle();
        ASSERT_NE(listDialog(), nullptr);
        auto* rows = listDialog()->entities;
        EXPECT_EQ(rows->at(0)->key, c.first);
        EXPECT_EQ(rows->at(rows->count() - 1)->key, c.last);
        back();  // the back key closes the list without a choice
        settle();
        EXPECT_EQ(listDialog(), nullptr);
        EXPECT_EQ(home()->menuMode, 1) << "and the settings panel stays";
    }
}

TEST_F(Settings, StoredValuesOutsideTheListsOpenOnTheNearestRow) {
    store().setInteger("hijriCorrection", 14);  // outside -10..10: not used
    store().setInteger("adhanSound", 40);
    store().setInteger("calculationMethod", 13);
    start("2026-03-05T10:00:00");
    openSettings();
    EXPECT_EQ(textOf("kalkulasiButton"), "Mesir") << "the calculator's own reading of an unknown method";
    EXPECT_EQ(textOf("suaraAzanButton"), velmira::alarms::alarmSoundChoices(0).front().name)
        << "a sound this computer lacks shows the first choice";
    tap("koreksiButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 10) << "a correction of 14 days is refused for the default, 0";
}

TEST_F(Settings, LeavingTheSettingsStoresEveryKey) {
    struct Case { const char* leaveBy; };
    for (const Case& c : std::vector<Case>{{"back"}, {"closeSetting"}}) {
        SCOPED_TRACE(c.leaveBy);
        store().removeKey("firstRun");
        store().setBool("firstRun", false);
        start("2026-03-05T10:00:00");
        openSettings();
        tap("kalkulasiButton");
        settle();
        choose(2);
        tap("notifShalatButton");
        settle();
        EXPECT_EQ(home()->menuMode, 6);
        tap("asharCB");
        back();
        settle();
        EXPECT_EQ(home()->menuMode, 1);
        if (std::string(c.leaveBy) == "back") back();
        else tap("closeSetting");
        settle();
        EXPECT_EQ(home()->menuMode, 0);
        EXPECT_EQ(store().getInteger("calculationMethod", -1), 2);
        EXPECT_EQ(store().getInteger("asr", -1), 0);
        EXPECT_EQ(store().getInteger("fajr", -1), 1);
        EXPECT_FALSE(store().getBool("firstRun", true));
        EXPECT_EQ(store().getString("location_name"), "Jakarta");
        EXPECT_EQ(store().getInteger("language", -1), 0);
        store().setInteger("asr", 1);
        store().setInteger("calculationMethod", 5);
    }
}

TEST_F(Settings, AnUncheckedPrayerStaysUncheckedOnTheNextVisit) {
    start("2026-03-05T10:00:00");
    openSettings();
    tap("notifShalatButton");
    settle();
    auto* ashar = dynamic_cast<ve::ui::CheckBox*>(widget("asharCB"));
    ASSERT_TRUE(ashar->isSelected());
    tap("asharCB");
    EXPECT_FALSE(ashar->isSelected());
    EXPECT_EQ(settings()->notifyAsr, 0);
    tap("isyaCB");
    tap("isyaCB");
    EXPECT_EQ(settings()->notifyIsha, 1);
    EXPECT_EQ(textOf("notifShalatButton"), "4 dari 5 aktif") << "the settings row says the state";
    back();
    settle();
    back();
    settle();
    EXPECT_EQ(store().getInteger("asr", -1), 0);

    start("2026-03-05T10:05:00");
    openSettings();
    EXPECT_FALSE(dynamic_cast<ve::ui::CheckBox*>(widget("asharCB"))->isSelected());
    EXPECT_TRUE(dynamic_cast<ve::ui::CheckBox*>(widget("subuhCB"))->isSelected());
    EXPECT_EQ(textOf("notifShalatButton"), "4 dari 5 aktif");
    tap("notifShalatButton");
    settle();
    for (const char* box : {"subuhCB", "dzuhurCB", "magribCB", "isyaCB"}) tap(box);
    EXPECT_EQ(textOf("notifShalatButton"), "Nonaktif");
}

TEST_F(Settings, EnglishRelabelsEverythingAtOnceAndIndonesianComesBack) {
    struct Label { const char* widget; const char* ina; const char* en; };
    const std::vector<Label> labels = {
        {"jadwalTitle", "Pengaturan", "Settings"},
        {"kalkulasiLabel", "Metode Perhitungan", "Calculation Method"},
        {"bahasaLabel", "Bahasa", "Language"},
        {"subuhLabelText", "Subuh", "Fajr"},
        {"maghribLabelText", "Magrib", "Maghrib"},
        {"labelMasjidfinder", "Cari Masjid", "Mosque Finder"},
        {"Label_27", "Doa Harian", "Daily Prayers"},
        {"buttonAuto", "Otomatis", "Automatic"},
        {"countryLabel", "Negara", "Country"},
        {"notifShalatButton", "5 dari 5 aktif", "5 of 5 on"},
        {"kalkulasiButton", "Kemenag RI", "Kemenag RI"},
        {"metAsarButton", "Syafi'i", "Shafii"},
        {"koreksiButton", "0 hari", "0 days"},
        {"lintangButton", "Tengah malam", "Middle of the night"},
        {"penyesuaianButton", "Tidak ada", "None"},
        {"dayLabel", "hari", "days"},  // two days to Nuzul al-Quran (Jakarta: 15 Ramadan)
        {"hariLabel", "Kamis", "Thursday"},
        {"subuhNotifLabel", "Subuh", "Fajr"},
    };
    start("2026-03-05T10:00:00");
    openSettings();
    for (const Label& l : labels) EXPECT_EQ(textOf(l.widget), l.ina) << l.widget;
    tap("bahasaButton");
    settle();
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Bahasa Indonesia", "English"})) << "each in its own language";
    EXPECT_EQ(listDialog()->selectedIndex, 0);
    choose(1);
    for (const Label& l : labels) EXPECT_EQ(textOf(l.widget), l.en) << l.widget;
    EXPECT_EQ(textOf("bahasaButton"), "English");
    EXPECT_EQ(store().getInteger("language", -1), 1) << "stored the moment it is chosen";

    tap("bahasaButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 1);
    choose(0);
    for (const Label& l : labels) EXPECT_EQ(textOf(l.widget), l.ina) << l.widget;

    tap("bahasaButton");
    settle();
    choose(1);
    back();
    settle();
    EXPECT_EQ(store().getInteger("language", -1), 1);
    EXPECT_EQ(textOf("jadwalTitle"), "Prayer");
    EXPECT_EQ(textOf("jadwalTitle2"), "Times");
}

TEST_F(Settings, TheQiblaButtonDoesNothingWhileTheSettingsAreOpen) {
    start("2026-03-05T10:00:00");
    openSettings();
    EXPECT_FALSE(shown("kompasButton")) << "hidden in the settings";
    home()->buttonEventListener(widget("kompasButton"), ve::ui::TouchEventType::Ended);
    settle();
    EXPECT_EQ(home()->menuMode, 1);
    EXPECT_TRUE(sensorSwitches.empty());
}

TEST_F(Settings, TitlesOfTheSettingsFollowTheStore) {
    store().setInteger("calculationMethod", 4);
    store().setInteger("juristicMethod", 1);
    store().setInteger("hijriCorrection", -2);
    store().setInteger("notifEarlier", -15);
    store().setInteger("adhanSound", 0);
    store().setBool("isAutoMode", false);
    store().setString("location_name", "Bandung");
    start("2026-03-05T10:00:00");
    openSettings();
    EXPECT_EQ(textOf("kalkulasiButton"), "Umm al-Qura");
    EXPECT_EQ(textOf("metAsarButton"), "Hanafi");
    EXPECT_EQ(textOf("koreksiButton"), "-2 hari");
    EXPECT_EQ(textOf("notifAwalButton"), "15 menit sebelumnya");
    EXPECT_EQ(textOf("suaraAzanButton"), velmira::alarms::alarmSoundChoices(0).front().name);
    EXPECT_EQ(textOf("bahasaButton"), "Bahasa Indonesia");
    EXPECT_EQ(textOf("lokasiButton"), "Bandung");
    EXPECT_EQ(textOf("jadwalTitle"), "Pengaturan");
    EXPECT_EQ(textOf("jadwalTitle2"), "");
}

// The Hijri calendar row: following the country until chosen, the choice kept and the
// home screen's date following it at once.
TEST_F(Settings, HijriCalendarFollowsTheCountryUntilChosen) {
    start("2026-02-18T10:00:00");  // Jakarta: 30 Shaban by MABIMS, 1 Ramadan by Umm al-Qura
    EXPECT_EQ(textOf("tanggalLabel"), "30 Syakban\n1447 H");
    openSettings();
    EXPECT_EQ(textOf("kalenderLabel"), "Kalender Hijriah");
    EXPECT_EQ(textOf("kalenderButton"), "MABIMS (pemerintah)");
    tap("kalenderButton");
    settle();
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Menurut negara: MABIMS", "MABIMS (pemerintah)", "Umm al-Qura",
                                                    "KHGT Muhammadiyah", "Tabular (urfi)"}));
    EXPECT_EQ(listDialog()->selectedIndex, 0);
    choose(2);
    EXPECT_EQ(textOf("kalenderButton"), "Umm al-Qura");
    EXPECT_EQ(store().getString("hijriCalendar", ""), "ummalqura");
    EXPECT_EQ(textOf("tanggalLabel"), "1 Ramadan\n1447 H");
    start("2026-02-18T10:00:00");
    openSettings();
    tap("kalenderButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 2) << "the kept choice";
    choose(0);
    EXPECT_EQ(store().getString("hijriCalendar", "x"), "");
    EXPECT_EQ(textOf("kalenderButton"), "MABIMS (pemerintah)");
}

// The theme row: following the desktop until chosen, the choice kept under "theme" at
// once, and the look in force following it.
TEST_F(Settings, TheThemeRowKeepsTheLookChosen) {
    struct LightAfterwards {
        ~LightAfterwards() { Theme::enterScreen(false); }
    } lightAfterwards;
    start("2026-02-18T10:00:00");
    openSettings();
    EXPECT_EQ(textOf("temaLabel"), "Tema");
    EXPECT_EQ(textOf("temaButton"), "Ikuti desktop");
    tap("temaButton");
    settle();
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Ikuti desktop", "Terang", "Gelap"}));
    EXPECT_EQ(listDialog()->selectedIndex, 0);
    home()->setName("screen of the choice");
    choose(2);
    settle();
    // The home screen is built again in the dark look, on its settings.
    ASSERT_NE(home(), nullptr);
    EXPECT_NE(home()->getName(), "screen of the choice");
    EXPECT_TRUE(Theme::isDark());
    EXPECT_EQ(home()->menuMode, 1);
    auto* panel = dynamic_cast<ve::ui::Panel*>(widget("SettingPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getBackgroundColor(), Theme::dark()[ColourRole::Page]);
    EXPECT_EQ(dynamic_cast<ve::ui::Text*>(widget("temaLabel"))->getColor(), Theme::dark()[ColourRole::Ink]);
    EXPECT_EQ(textOf("temaButton"), "Gelap");
    EXPECT_EQ(store().getInteger("theme", -1), 2);
    EXPECT_EQ(Theme::choice(), ThemeChoice::Dark);
    start("2026-02-18T10:00:00");
    openSettings();
    tap("temaButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 2) << "the kept choice";
    choose(1);
    settle();
    EXPECT_EQ(store().getInteger("theme", -1), 1);
    EXPECT_FALSE(Theme::isDark());
    EXPECT_EQ(textOf("temaButton"), "Terang");
}

namespace {
// A one-second WAV file (8 kHz, 8-bit mono silence) the audio engine can read.
void writeWav(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + 8000);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
    out << "data";
    u32(8000);
    out << std::string(8000, '\x80');
}
}  // namespace

// "Choose a sound file…" opens the desktop's file chooser through the host; a file the
// audio engine can read is kept, for the adhan or for Fajr alone, and the alarm service
// plays it at the prayer; an unreadable file, a cancel and a desktop without a chooser
// change nothing and say why.
TEST_F(Settings, ASoundFileChosenOnTheDesktopIsKeptAndPlayedAtThePrayer) {
    const std::string dir = testing::TempDir() + "velmira-sounds/";
    std::filesystem::create_directories(dir);
    const std::string adhan = dir + "adzan makkah.wav", fajr = dir + "adzan subuh.wav", broken = dir + "broken.mp3";
    writeWav(adhan);
    writeWav(fajr);
    std::ofstream(broken) << "not a sound";
    start("2026-03-05T10:00:00");
    openSettings();
    auto openSounds = [&] {
        tap("suaraAzanButton");
        settle();
        ASSERT_NE(listDialog(), nullptr);
    };
    auto chooseRow = [&](const std::string& label) {
        auto rows = listRows();
        auto at = std::find(rows.begin(), rows.end(), label);
        ASSERT_NE(at, rows.end()) << label;
        host().clear();
        choose(static_cast<int>(at - rows.begin()));
    };
    auto asked = [&] {
        for (const auto& m : host().messages())
            if (m.find("\"choose_sound_file\"") != std::string::npos) return m;
        return std::string();
    };

    openSounds();
    chooseRow("Pilih berkas suara…");
    EXPECT_NE(asked().find("\"title\":\"Pilih berkas suara…\""), std::string::npos) << asked();
    host::RecordingHost::respondStandard(1, "sound_file", adhan);
    frames(2);
    EXPECT_EQ(settings()->adhanSoundFile, adhan);
    EXPECT_EQ(settings()->adhanSound, velmira::alarms::UserFile);
    EXPECT_EQ(store().getString("adhanSoundFile"), adhan) << "kept at once";
    EXPECT_NE(textOf("suaraAzanButton").find("adzan makkah.wav"), std::string::npos) << textOf("suaraAzanButton");

    openSounds();
    chooseRow("Subuh: pilih berkas suara…");
    host::RecordingHost::respondStandard(1, "sound_file", broken);
    frames(2);
    EXPECT_TRUE(settings()->fajrSoundFile.empty()) << "a file that cannot be played is not kept";
    EXPECT_EQ(toasts().back(), "Berkas ini tidak dapat diputar: broken.mp3");
    openSounds();
    chooseRow("Subuh: pilih berkas suara…");
    host::RecordingHost::respondStandard(1, "sound_file", fajr);
    frames(2);
    EXPECT_EQ(settings()->fajrSoundFile, fajr);

    // The alarm service's sound at each prayer, from what the settings keep.
    velmira::alarms::AlarmSettings alarm;
    alarm.sound = settings()->adhanSound;
    alarm.soundFile = settings()->adhanSoundFile;
    alarm.fajrSoundFile = settings()->fajrSoundFile;
    EXPECT_EQ(velmira::alarms::alarmSoundFor(alarm, velmira::alarms::Fajr), fajr);
    EXPECT_EQ(velmira::alarms::alarmSoundFor(alarm, velmira::alarms::Dhuhr), adhan);

    // Fajr back to the others' sound; a cancel changes nothing; no chooser says the setting.
    openSounds();
    chooseRow("Subuh: suara yang sama");
    EXPECT_TRUE(settings()->fajrSoundFile.empty());
    openSounds();
    chooseRow("Pilih berkas suara…");
    host::RecordingHost::respondStandard(0, "cancelled", "portal");
    frames(2);
    EXPECT_EQ(settings()->adhanSoundFile, adhan);
    openSounds();
    chooseRow("Pilih berkas suara…");
    host::RecordingHost::respondStandard(0, "no_chooser", "");
    frames(2);
    EXPECT_NE(toasts().back().find("alarm.sound_file"), std::string::npos) << toasts().back();
    EXPECT_EQ(settings()->adhanSoundFile, adhan);
    std::filesystem::remove_all(dir);
}

// The fasting alarms' rows under the five prayers: the imsak alarm, the sahur reminder's
// minutes before imsak, and whether they also sound outside Ramadan; each kept at once.
TEST_F(Settings, TheFastingAlarmRowsKeepTheirChoices) {
    start("2026-03-05T10:00:00");
    openSettings();
    tap("notifShalatButton");
    settle();
    auto* imsak = dynamic_cast<ve::ui::CheckBox*>(widget("imsakCB"));
    auto* everyDay = dynamic_cast<ve::ui::CheckBox*>(widget("everyDayCB"));
    ASSERT_NE(imsak, nullptr);
    ASSERT_NE(everyDay, nullptr);
    EXPECT_TRUE(imsak->isSelected()) << "on by default";
    EXPECT_FALSE(everyDay->isSelected()) << "only in Ramadan by default";
    EXPECT_EQ(textOf("imsakNotifLabel"), "Alarm Imsak");
    EXPECT_EQ(textOf("sahurButton"), "Tidak ada");
    tap("imsakCB");
    tap("everyDayCB");
    EXPECT_EQ(store().getInteger("imsakAlarm", -1), 0);
    EXPECT_EQ(store().getInteger("fastingAlarmsEveryDay", -1), 1);
    tap("sahurButton");
    settle();
    EXPECT_EQ(listRows(), (std::vector<std::string>{"Tidak ada", "15 menit sebelum imsak", "30 menit sebelum imsak",
                                                    "45 menit sebelum imsak", "60 menit sebelum imsak",
                                                    "90 menit sebelum imsak", "120 menit sebelum imsak"}));
    EXPECT_EQ(listDialog()->selectedIndex, 0);
    choose(2);
    EXPECT_EQ(textOf("sahurButton"), "30 menit sebelum imsak");
    back();
    settle();
    back();
    settle();
    EXPECT_EQ(store().getInteger("sahurReminder", -1), 30);

    start("2026-03-05T10:05:00");
    openSettings();
    tap("notifShalatButton");
    settle();
    EXPECT_FALSE(dynamic_cast<ve::ui::CheckBox*>(widget("imsakCB"))->isSelected());
    EXPECT_TRUE(dynamic_cast<ve::ui::CheckBox*>(widget("everyDayCB"))->isSelected());
    tap("sahurButton");
    settle();
    EXPECT_EQ(listDialog()->selectedIndex, 2) << "opens on the stored choice";
}
