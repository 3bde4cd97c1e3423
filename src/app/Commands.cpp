#include "app/Commands.h"

#include "calendar/HijriCommand.h"
#include "orvlib/SettingsCommand.h"
#include "prayer/PrayerCommands.h"
#include "quran/QuranCommand.h"
#include "timetable/TimetableCommand.h"

namespace velmira {

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"quran", "quran --surah S [--ayah A]   the Quran model of a surah, ayah by ayah", runQuranCommand},
        {"times", "times [--date YYYY-MM-DD] [--lat L --lon L] [--zone Area/City | --tz H] [--method M]\n"
                  "                 [--juristic J] [--format line|table|json] [--ics FILE --days N]\n"
                  "                 a day's prayer times, or a calendar file of N days (times --help: the methods)\n"
                  "  times --month YYYY-MM | --ramadan YEAR [--format table|csv|json|ics|pdf] [--out FILE]\n"
                  "                 a month's or Ramadan's timetable",
         runTimetableCommand},
        {"hijri", "hijri [--date YYYY-MM-DD] [--calendar tabular|ummalqura|mabims|khgt] [--correction N]\n"
                  "                 [--lang id|en]   the Hijri date and the next holiday (hijri --help: the calendars)",
         runHijriCommand},
        {"qibla", "qibla --lat L --lon L   the direction of the Kaaba in degrees from north", runQiblaCommand},
        {"settings", "settings [--sample]   the settings with their values and sources, or a sample file",
         runSettingsCommand},
    };
    return table;
}

}  // namespace velmira
