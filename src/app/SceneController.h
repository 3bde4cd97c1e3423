#pragma once
// The switchboard of the screens: every feature screen is entered through it and
// every feature screen goes home through showDavazuRiruveScene(). Each operation
// replaces the running scene at once, without a transition; there is no scene stack,
// so going home always builds a new home screen (which re-reads the settings).
//
// The operations of the feature screens come with those screens.
class SceneController {
public:
    static SceneController* getInstance();

    // The prayer-schedule home screen.
    void showDavazuRiruveScene();
    // The home screen on its settings.
    void showDavazuRiruveSettings();
    // The Hijri calendar (a new scene holding a new KalenderHijriah).
    void showKalenderScene();
    // The prayer timetable of today's month (a new TimetableScene).
    void showTimetableScene();
    // The tasbih counter (a new scene holding a new TasbihCounter).
    void showTasbihScene();
    // The Quran reader, opening on its surah menu.
    void showQuranScene();
    // The greeting-card maker.
    void showGiftCardScene();
    // The mosque finder.
    void showMasjidScene();
    // The zakat calculator.
    void showKalkulatorScene();
    // The collection menus: daily prayers, the forty hadith, the names of God.
    void showDoaScene();
    void showHadithScene();
    void showAsmaScene();

    // The screen entered last, built anew (after the look changed); nothing before the
    // first screen.
    void showAgain();

private:
    SceneController() = default;
    void (SceneController::*last_)() = nullptr;
};
