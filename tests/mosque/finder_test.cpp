// The mosque finder against a loopback server: the list from both kinds of answer, the
// position paths, the refresh, the map hand-overs, the hint, the failures and the keys.
#include <rapidjson/document.h>

#include "app/SceneController.h"
#include "engine/ui/button.h"
#include "host/desktop_host.h"
#include "host/web_pages.h"
#include "mosque_fixture.h"
#include "home/MainScene.h"
#include "prayer/EmbeddedLookups.h"

using namespace mosque_test;
using testing_support::Route;

namespace {

class Finder : public MosqueTest {
protected:
    size_t positionRequests() { return host().callsOf("updateLocationJNI").size(); }
    size_t mapCalls() { return host().callsOf("openMap").size(); }
    std::vector<std::string> rowNumbers() {
        std::vector<std::string> out;
        for (auto& r : rows()) out.push_back(r.number + " " + r.unit);
        return out;
    }
};

TEST_F(Finder, TheListIsSortedByDistanceInMetresAndKilometres) {
    struct Case {
        std::vector<Place> places;
        std::vector<std::string> shown;
    } cases[] = {
        {{{"A", 1500}, {"B", 250}, {"C", 999}}, {"250 M", "999 M", "2 KM"}},
        {{{"exactly", 1000}, {"over", 1001}}, {"1000 M", "1 KM"}},
        {{{"far", 1001}, {"near", 10}, {"middle", 500}}, {"10 M", "500 M", "1 KM"}},
    };
    for (const auto& c : cases) {
        answerPlaces(Route(200, placesAnswer(c.places)));
        MasjidFinder* f = openAndWait();
        EXPECT_EQ(rowNumbers(), c.shown);
        ASSERT_EQ(f->items.size(), c.places.size());
        for (size_t i = 1; i < f->items.size(); ++i) EXPECT_LE(f->items[i - 1]->jarak, f->items[i]->jarak);
        EXPECT_TRUE(toasts().empty());
        EXPECT_FALSE(widget("emptyPanel")->isVisible());
    }
    EXPECT_EQ(rows()[0].name, "near");
}

TEST_F(Finder, NoMosqueInTheRadiusGivesAnEmptyListAndTheMapGetsAnEmptyArray) {
    answerPlaces(Route(200, R"({"html_attributions":[],"results":[],"status":"ZERO_RESULTS"})"));
    MasjidFinder* f = openAndWait();
    EXPECT_TRUE(f->items.empty());
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(widget("emptyPanel")->isVisible());
    EXPECT_TRUE(toasts().empty());
    tap("Button_Map");
    EXPECT_EQ(store().getString("selected_masjid"), "[]");
    EXPECT_EQ(mapCalls(), 1u);
}

TEST_F(Finder, ARowAndTheMapButtonHandTheirMosquesToTheHostsMap) {
    hostFinds(kIstiqlalLatitudeE6, kIstiqlalLongitudeE6);
    answerPlaces(Route(200, answerFile("istiqlal-places.json")));
    MasjidFinder* f = openAndWait();
    ASSERT_GE(f->items.size(), 10u);
    tapAt({300, 786 - 150});  // the second row
    EXPECT_EQ(store().getString("selected_masjid"), f->items[1]->to_string());
    EXPECT_EQ(mapCalls(), 1u);
    // The desktop host's map reads the hand-over: one place, then all of them.
    host::DesktopHost::defineSettings();
    auto one = host::mapPage(store().getString("selected_masjid"));
    ASSERT_TRUE(one.has_value());
    char mlat[32];
    std::snprintf(mlat, sizeof mlat, "mlat=%.7f", f->items[1]->latitude);
    EXPECT_NE(one->find(mlat), std::string::npos) << *one;
    tap("Button_Map");
    std::string all = store().getString("selected_masjid");
    rapidjson::Document doc;
    doc.Parse(all.c_str(), all.size());
    ASSERT_TRUE(doc.IsArray()) << all;
    ASSERT_EQ(doc.Size(), f->items.size());
    EXPECT_EQ(std::string(doc[0]["masjidName"].GetString()), f->items[0]->masjidName);
    EXPECT_EQ(all.substr(0, f->items[0]->to_string().size() + 1), "[" + f->items[0]->to_string());
    EXPECT_EQ(mapCalls(), 2u);
    auto many = host::mapPage(all);
    ASSERT_TRUE(many.has_value());
    EXPECT_NE(many->find("FeatureCollection"), std::string::npos);
}

TEST_F(Finder, TheMapHintIsShownOnTheFirstFiveVisitsOnly) {
    store().setInteger("mapMsgCount", 0);
    answerPlaces(Route(200, placesAnswer({{"A", 100}})));
    for (int visit = 1; visit <= 7; ++visit) {
        open();
        EXPECT_EQ(DialogUtils::getInstance()->dialogShowing, visit <= 5) << "visit " << visit;
        EXPECT_EQ(store().getInteger("mapMsgCount", 0), std::min(visit, 5));
        waitIdle();
        if (visit <= 5) {
            // While the hint is up the screen's buttons take no touches; its yes closes it.
            tap("Button_Map");
            EXPECT_EQ(mapCalls(), 0u);
            finder()->keyBackClicked();
            frames(30);
            EXPECT_FALSE(DialogUtils::getInstance()->dialogShowing);
            EXPECT_EQ(finder()->getChildren().empty(), false);
        }
    }
}

// The first visit offline: the failure's toast waits until the map hint (and its OK
// button) has closed, and the band names the place of the fix with its coordinates small.
TEST_F(Finder, OfflineTheToastWaitsForTheMapHintAndTheBandNamesThePlace) {
    embedded_lookups::registerHandlers();  // the bundled place tables name the fix
    store().setInteger("mapMsgCount", 0);
    answerPlaces(Route(500, "no network"));
    MasjidFinder* f = open();
    ASSERT_TRUE(DialogUtils::getInstance()->dialogShowing);
    waitIdle();
    EXPECT_EQ(f->searchState, MasjidFinder::kNetworkFailed);
    EXPECT_TRUE(toasts().empty()) << "nothing over the hint";
    Dialog* hint = DialogUtils::getInstance()->dialog;
    ASSERT_NE(hint, nullptr);
    EXPECT_GE(hint->messageLabel->getFontSize(), 24) << "the hint's text legible";
    EXPECT_GT(hint->messageLabel->lineCount(), 1u) << "and filling its box";
    f->keyBackClicked();
    frames(45);  // the hint slides away
    EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("make_sure")});

    const auto nearest = embedded_lookups::nearestPlace(fixLatitude(), fixLongitude());
    ASSERT_TRUE(nearest);
    auto* position = static_cast<ve::ui::Text*>(widget("Label_Position"));
    // The name is asked for once the search has ended, so it never holds the search up.
    EXPECT_TRUE(testing_support::pumpUntil([&] {
        frames(1);
        return position->getString() == nearest->place.name;
    }));
    EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Position"))->getString(), nearest->place.name);
    EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Coordinates"))->getString(), "-6.17503, 106.82691");
}

TEST_F(Finder, TheHostsFailureAndTheTimeoutEndTheLookUpWithAutoFail) {
    hostFails();
    MasjidFinder* f = openAndWait();
    EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("auto_fail")});
    EXPECT_EQ(searches(), 0u);
    EXPECT_EQ(f->searchState, MasjidFinder::kSearching);

    hostSilent();
    ve::LogCapture log;
    f = open();
    seconds(14.9);
    EXPECT_TRUE(f->overlay->isVisible());
    EXPECT_TRUE(toasts().empty());
    seconds(0.3);
    EXPECT_FALSE(f->overlay->isVisible());
    EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("auto_fail")});
    EXPECT_TRUE(log.contains("Auto fail Timeout"));
    EXPECT_EQ(searches(), 0u);
}

TEST_F(Finder, TheFixIsReadAfterOneAndAHalfSecondsWithTheStoreDefaults) {
    store().setFloat("latitude", 1);
    store().setFloat("longitude", 2);
    GlobalVariables::getInstance()->loadSetting();
    hostFinds(0, 0, 0.05, /*keys=*/false);
    answerPlaces(Route(200, placesAnswer({{"A", 100}})));
    ve::LogCapture log;
    MasjidFinder* f = open();
    EXPECT_TRUE(f->overlay->isVisible());
    seconds(1.4);
    EXPECT_EQ(searches(), 0u);
    waitIdle();
    ASSERT_EQ(searches(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("/maps/api/place/search/json?location=-6.17503,106.827&radius=1000"
                                         "&types=mosque&sensor=true&key=",
                                         0),
              0u)
        << server.requests()[0];
    EXPECT_FLOAT_EQ(static_cast<float>(f->myLatitude), -6.17503f);
    EXPECT_FLOAT_EQ(GlobalVariables::getInstance()->latitude, -6.17503f);
    EXPECT_FLOAT_EQ(GlobalVariables::getInstance()->longitude, 106.826908f);
    EXPECT_EQ(f->searchState, MasjidFinder::kPositionKnown);
    // The key never reaches the log.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_TRUE(log.contains("key=***"));
}

TEST_F(Finder, RefreshAlternatesBetweenANewSearchAndANewFix) {
    answerPlaces(Route(200, placesAnswer({{"A", 100}})));
    openAndWait();
    ASSERT_EQ(positionRequests(), 1u);
    ASSERT_EQ(searches(), 1u);
    tap("Button_Refresh");
    EXPECT_TRUE(finder()->overlay->isVisible());
    waitIdle();
    EXPECT_EQ(positionRequests(), 1u);
    EXPECT_EQ(searches(), 2u);
    tap("Button_Refresh");
    waitIdle();
    EXPECT_EQ(positionRequests(), 2u);
    EXPECT_EQ(searches(), 3u);
    tap("Button_Refresh");
    waitIdle();
    EXPECT_EQ(positionRequests(), 2u);
    EXPECT_EQ(searches(), 4u);
}

TEST_F(Finder, ANetworkFailureShowsMakeSureAndTheNextRefreshLocatesAgain) {
    for (Route failure : {Route(500, "oops"), Route(429, "rate limited"), Route(200, "{}").cut()}) {
        host().clear();
        hostFinds(kLatitudeE6, kLongitudeE6);
        answerPlaces(failure);
        ve::LogCapture log;
        MasjidFinder* f = openAndWait();
        EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("make_sure")});
        EXPECT_EQ(f->searchState, MasjidFinder::kNetworkFailed);
        EXPECT_TRUE(log.contains("Please check your internet connection"));
        EXPECT_TRUE(f->items.empty());
        EXPECT_TRUE(widget("emptyPanel")->isVisible());
        EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Empty"))->getString(), GlobalVariables::getString("make_sure"));
        seconds(2.5);
        answerPlaces(Route(200, placesAnswer({{"A", 100}})));
        tap("Button_Refresh");
        waitIdle();
        EXPECT_EQ(positionRequests(), 2u);
        EXPECT_EQ(f->items.size(), 1u);
        EXPECT_FALSE(widget("emptyPanel")->isVisible());
    }
}

TEST_F(Finder, WithNoSearchServiceSetTheSearchFailsAsANetworkFailure) {
    ve::Config::instance().set("service.place_search", "");
    ve::Config::instance().set("service.overpass", "");
    MasjidFinder* f = openAndWait();
    EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("make_sure")});
    EXPECT_EQ(f->searchState, MasjidFinder::kNetworkFailed);
}

// An answer that is not the search's answer is a failed search, said as for no network,
// never "0 mosques within 1 km".
TEST_F(Finder, AnAnswerThatIsNotTheExpectedJsonIsAFailedSearch) {
    const std::string whole = placesAnswer({{"A", 100}, {"B", 200}});
    for (const Route& answer : {Route(200, "<html><body>Bad gateway</body></html>"), Route(200, "{\"results\":{}}"),
                                Route(200, "[]"), Route(200, "{\"results\":["), Route(200, whole).withoutLength().cut(),
                                Route(200, R"({"results":[],"status":"REQUEST_DENIED","error_message":"no key"})")}) {
        SCOPED_TRACE(answer.body);
        host().clear();
        hostFinds(kLatitudeE6, kLongitudeE6);
        answerPlaces(answer);
        ve::LogCapture log;
        MasjidFinder* f = openAndWait();
        EXPECT_TRUE(f->items.empty());
        EXPECT_EQ(f->searchState, MasjidFinder::kNetworkFailed);
        EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("make_sure")});
        EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Empty"))->getString(), GlobalVariables::getString("make_sure"));
        EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Info"))->getString(), "");
        int lines = 0;
        for (auto& l : log.lines()) lines += l.find("not the expected answer") != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
}

TEST_F(Finder, OpenStreetMapIsTheDefaultSourceWithItsAttribution) {
    ve::Config::instance().clear("service.place_search");
    ASSERT_EQ(masjid_search::configuredSource(), masjid_search::Source::Overpass);
    hostFinds(kIstiqlalLatitudeE6, kIstiqlalLongitudeE6);
    answerOverpass(Route(200, answerFile("istiqlal-overpass.json")));
    MasjidFinder* f = openAndWait();
    ASSERT_EQ(searches(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("/api/interpreter?data=%5Bout%3Ajson%5D", 0), 0u) << server.requests()[0];
    ASSERT_EQ(f->items.size(), 12u);
    EXPECT_EQ(f->items[0]->masjidName, "Masjid Istiqlal");
    EXPECT_EQ(f->items[0]->id, "way/90001");
    EXPECT_EQ(f->items[0]->alamat, "Jalan Taman Wijaya Kusuma, Jakarta Pusat");
    bool unnamed = false;
    for (auto& m : f->items) unnamed = unnamed || m->masjidName == "Masjid";
    EXPECT_TRUE(unnamed);
    EXPECT_TRUE(widget("footer")->isVisibleInTree());
    EXPECT_EQ(static_cast<ve::ui::Text*>(widget("Label_Attribution"))->getString(), "© OpenStreetMap contributors");

    // In English the English name tags and the English "Mosque".
    store().setInteger("language", 1);
    GlobalVariables::getInstance()->loadSetting();
    GlobalVariables::getInstance()->refreshLanguage();
    f = openAndWait();
    EXPECT_EQ(f->items[0]->masjidName, "Istiqlal Mosque");
    unnamed = false;
    for (auto& m : f->items) unnamed = unnamed || m->masjidName == "Mosque";
    EXPECT_TRUE(unnamed);
}

TEST_F(Finder, NamesAndAddressesInAnyScriptAreDrawnWithEveryLetter) {
    answerPlaces(Route(200, answerFile("scripts-places.json")));
    MasjidFinder* f = openAndWait();
    ASSERT_EQ(f->items.size(), 5u);
    auto shown = rows();
    ASSERT_EQ(shown.size(), 5u);
    std::map<std::string, ve::Label*> labelOf;
    for (ORV_ListViewItem* i : *f->list->items)
        if (auto* r = dynamic_cast<MasjidListItem*>(i)) labelOf[r->item.masjidName] = r->nameLabel;
    // Arabic starts at the right edge; the others at the left. Every name keeps the
    // application font (the engine draws the letters it lacks from its fallbacks) and has ink.
    EXPECT_EQ(labelOf["مسجد النور"]->getAnchorPoint().x, 1.0f);
    EXPECT_EQ(labelOf["北京牛街礼拜寺"]->getAnchorPoint().x, 0.0f);
    for (const char* name : {"مسجد النور", "北京牛街礼拜寺", "Masjid \"Al-Ikhlas\" \\ C:\\"}) {
        ve::Label* l = labelOf[name];
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->getFontName(), GlobalVariables::getInstance()->fontName) << name;
        ASSERT_NE(l->getTexture(), nullptr) << name;
        const ve::Image& img = l->getTexture()->image();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ink += img.pixel(x, y)[3] > 128 ? 1 : 0;
        EXPECT_GT(ink, img.width()) << name;
    }
    // A long name is cut to the row's width with an ellipsis.
    bool cut = false;
    for (auto& r : shown) cut = cut || r.name.find("\xE2\x80\xA6") != std::string::npos;
    EXPECT_TRUE(cut);
    for (auto& m : f->items) {
        rapidjson::Document doc;
        std::string text = m->to_string();
        doc.Parse(text.c_str(), text.size());
        ASSERT_FALSE(doc.HasParseError()) << text;
        EXPECT_EQ(std::string(doc["masjidName"].GetString()), m->masjidName);
    }
    frames(2);  // drawn without trouble
}

TEST_F(Finder, KeysChooseOpenRefreshAndGoBackAndTheWheelScrolls) {
    hostFinds(kIstiqlalLatitudeE6, kIstiqlalLongitudeE6);
    answerPlaces(Route(200, answerFile("istiqlal-places.json")));
    MasjidFinder* f = openAndWait();
    key(ve::key::Down);
    key(ve::key::Down);
    EXPECT_EQ(f->chosenRow, 1);
    key(ve::key::Enter);
    EXPECT_EQ(store().getString("selected_masjid"), f->items[1]->to_string());
    key(ve::key::End);
    frames(30);
    EXPECT_EQ(f->chosenRow, 11);
    ORV_ListViewItem* first = f->list->firstVisibleItem();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->index, 0);
    key(ve::key::Home);
    frames(30);
    EXPECT_EQ(f->list->firstVisibleItem()->index, 0);
    ve::Director::instance().queueWheel({307, 512}, -3);
    frames(30);
    EXPECT_EQ(f->list->firstVisibleItem()->index, 3);
    ve::Director::instance().queueWheel({307, 512}, 5);
    frames(30);
    EXPECT_EQ(f->list->firstVisibleItem()->index, 0);

    // The answer waits a moment, so that the busy overlay is seen whatever the machine's load.
    answerPlaces(Route(200, answerFile("istiqlal-places.json")).stallBeforeAnswer(0.3));
    key(ve::key::F5);
    EXPECT_TRUE(f->overlay->isVisible());
    waitIdle();
    EXPECT_EQ(searches(), 2u);
    key('r', /*ctrl=*/true);
    waitIdle();
    EXPECT_EQ(positionRequests(), 2u);
    key('r');
    EXPECT_FALSE(f->overlay->isVisible());

    ve::Director::instance().queueBack();
    frames(2);
    ve::Scene* home = ve::Director::instance().getRunningScene();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(home->getChildByTag(MainScene::kLayerTag)), nullptr);
}

TEST_F(Finder, TheHomeScreensMosqueButtonOpensTheFinder) {
    answerPlaces(Route(200, placesAnswer({{"A", 100}})));
    ve::Director::instance().runWithScene(MainScene::scene());
    frames(2);
    ve::Scene* s = ve::Director::instance().getRunningScene();
    auto* home = dynamic_cast<MainScene*>(s->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(home, nullptr);
    ve::ui::Widget* button = home->layout->findWidget("buttonMasjidFinder");
    ASSERT_NE(button, nullptr);
    home->buttonEventListener(button, ve::ui::TouchEventType::Ended);
    frames(2);
    ASSERT_NE(finder(), nullptr);
    waitIdle();
    EXPECT_EQ(finder()->items.size(), 1u);
}

}  // namespace
