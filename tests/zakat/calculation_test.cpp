// The zakat arithmetic: the troy ounce, the nisab, the three sections, the fields'
// numbers and the rows' input filter.
#include <gtest/gtest.h>

#include <memory>

#include "core/Function.h"
#include "zakat/Currencies.h"
#include "zakat/ZakatCalculation.h"

namespace {

struct Rows {
    explicit Rows(int section) : section(section) {
        for (const auto& r : zakat::sectionRows(section)) {
            owned.push_back(std::make_unique<ZakatEntity>(0, r.key, r.editable));
            rows.push_back(owned.back().get());
        }
    }
    void calculate(double price) { zakat::calculate(section, rows, price); }
    double operator[](size_t i) const { return rows[i]->value; }
    int section;
    std::vector<std::unique_ptr<ZakatEntity>> owned;
    std::vector<ZakatEntity*> rows;
};

// A gold cell of 1234.5 with a rate of 15000, priced by the troy ounce.
const double kUsdPerGram = zakat::usdPerGram(1234.5);
const double kPrice = kUsdPerGram * 15000;

TEST(ZakatPrice, TroyOunceGivesThePricePerGramAndTheNisab) {
    EXPECT_EQ(Function::numberFormatWithCommas(kUsdPerGram, 2), "39.69");
    EXPECT_EQ(Function::numberFormatWithCommas(kPrice, 2), "595,351.45");
    EXPECT_EQ(Function::numberFormatWithCommas(zakat::nisab(kPrice), 2), "50,604,873.21");
    EXPECT_EQ(static_cast<int>(kPrice), 595351) << "the stored whole price";
}

TEST(ZakatSections, WealthIsLiableOnlyStrictlyAboveTheNisab) {
    Rows w(zakat::kWealth);
    ASSERT_EQ(w.rows.size(), 9u);
    w.rows[0]->value = 60000000;
    w.calculate(kPrice);
    EXPECT_DOUBLE_EQ(w[5], 60000000);
    EXPECT_DOUBLE_EQ(w[7], 60000000);
    EXPECT_DOUBLE_EQ(w[8], 1500000);

    // Debts bring the net exactly onto the nisab: nothing is due.
    w.rows[6]->value = 60000000 - zakat::nisab(kPrice);
    w.calculate(kPrice);
    EXPECT_DOUBLE_EQ(w[5], 60000000) << "the total ignores the debts";
    EXPECT_EQ(w[7], 0);
    EXPECT_EQ(w[8], 0);

    // Without a known price the nisab is 0: any positive net is liable.
    Rows small(zakat::kWealth);
    small.rows[4]->value = 10;
    small.calculate(0);
    EXPECT_DOUBLE_EQ(small[8], 0.25);
}

TEST(ZakatSections, ProfessionAndBusinessFormulas) {
    Rows p(zakat::kProfession);
    ASSERT_EQ(p.rows.size(), 8u);
    p.rows[0]->value = 5000000;
    p.calculate(kPrice);
    EXPECT_DOUBLE_EQ(p[2], 60000000);
    EXPECT_DOUBLE_EQ(p[6], 60000000);
    EXPECT_DOUBLE_EQ(p[7], 1500000);
    p.rows[3]->value = 1000000;  // needs of a million a month: 48 million left, under the nisab
    p.rows[4]->value = 0;
    p.calculate(kPrice);
    EXPECT_DOUBLE_EQ(p[5], 12000000);
    EXPECT_EQ(p[6], 0);
    EXPECT_EQ(p[7], 0);

    Rows b(zakat::kBusiness);
    ASSERT_EQ(b.rows.size(), 6u);
    b.rows[0]->value = 100000000;
    b.rows[1]->value = 20000000;
    b.rows[2]->value = 50;
    b.calculate(kPrice);
    EXPECT_DOUBLE_EQ(b[3], 40000000);
    EXPECT_EQ(b[4], 0) << "40 million is under the nisab of about 50.6 million";
    EXPECT_EQ(b[5], 0);
    b.rows[2]->value = 100;
    b.calculate(kPrice);
    EXPECT_DOUBLE_EQ(b[4], 80000000);
    EXPECT_DOUBLE_EQ(b[5], 2000000);
}

TEST(ZakatSections, EditableRowsFollowTheTable) {
    const char* expected[3] = {"yyyyynynn", "yynyynnn", "yyynnn"};
    for (int s = 0; s < 3; ++s) {
        std::string got;
        for (const auto& r : zakat::sectionRows(s)) got += r.editable ? 'y' : 'n';
        EXPECT_EQ(got, expected[s]) << s;
    }
}

TEST(ZakatFields, NumbersReadAndShownForEditing) {
    struct Case { const char* text; double value; } cases[] = {
        {"", 0}, {"abc", 0}, {"1234.56", 1234.56}, {"12.5.3", 12.5}, {"007", 7}, {".5", 0.5}, {".", 0},
        {"12a4", 12}, {"-5", 0}, {"1e5", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(zakat::leadingNumber(c.text), c.value) << c.text;
    EXPECT_EQ(zakat::editingText(1234.56), "1235");
    EXPECT_EQ(zakat::editingText(0), "");
    EXPECT_EQ(zakat::editingText(60000000), "60000000");
    EXPECT_DOUBLE_EQ(zakat::leadingNumber(zakat::editingText(1234.56)), 1235) << "leaving without typing stores 1235";
}

// What cannot be calculated exactly is refused, never shown with digits that were not typed.
TEST(ZakatFields, AmountsThatCannotBeExactAndSharesAbove100AreRefused) {
    using zakat::AmountCheck;
    const std::string four00(400, '9');
    struct Case { std::string text; bool share; AmountCheck expected; } cases[] = {
        {"9999999999999", false, AmountCheck::Fits},          // 13 digits
        {"99999999999999", false, AmountCheck::TooLong},      // 14 before the point
        {"1234567890123.45", false, AmountCheck::Fits},       // 15 significant digits
        {"1234567890123.456", false, AmountCheck::TooLong},   // 16
        {"0000000000000000007", false, AmountCheck::Fits},    // leading zeros are no digits
        {"0.000000000000001", false, AmountCheck::Fits},      // 15 places
        {"0.0000000000000001", false, AmountCheck::TooLong},  // a place too far after the point
        {four00, false, AmountCheck::TooLong},
        {"", false, AmountCheck::Fits},
        {"100", true, AmountCheck::Fits},
        {"0", true, AmountCheck::Fits},
        {"100.01", true, AmountCheck::ShareAbove100},
        {"1000000000000", true, AmountCheck::ShareAbove100},
        {"1000000000000", false, AmountCheck::Fits},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zakat::checkAmount(c.text, c.share), c.expected) << c.text.substr(0, 40) << (c.share ? " %" : "");
}

TEST(ZakatFields, InsertionFilterJudgesTheLastCharacter) {
    using zakat::Insertion;
    struct Case { const char* text; Insertion expected; } cases[] = {
        {"7", Insertion::Accept}, {".", Insertion::Accept}, {"ab9", Insertion::Accept},
        {"a", Insertion::Refuse}, {"-", Insertion::Refuse}, {",", Insertion::Refuse}, {" ", Insertion::Refuse},
        {"", Insertion::Refuse}, {"\r", Insertion::EndInput}, {"12\r", Insertion::EndInput},
        {"\n", Insertion::Refuse},
    };
    for (const auto& c : cases) EXPECT_EQ(zakat::judgeInsertion(c.text), c.expected) << "'" << c.text << "'";
    EXPECT_EQ(zakat::digitsOnly("Rp. 1,234.50"), "123450");
    EXPECT_EQ(zakat::digitsOnly("abc"), "");
}

// The rows keep their numbers (the store keeps a row), the names are mended in place, a
// replaced currency points to its successor, and the list is sorted in the reader's language.
TEST(ZakatCurrencies, RowsKeepTheirNumbersAndTheListFollowsTheLanguage) {
    const std::string replaced = " - now %s";
    auto table = zakat::makeCurrencyTable([](const std::string& code) { return "q/" + code; }, false, replaced);
    ASSERT_EQ(table.rows->count(), 164u);
    const struct { int row; const char* name; const char* code; } rows[] = {
        {0, "Afghan afghani", "AFN"},        {1, "Albanian lek", "ALL"},
        {66, "Indonesian rupiah", "IDR"},    {111, "Peruvian sol", "PEN"},
        {150, "United States dollar", "USD"}, {158, "Zambian kwacha", "ZMW"},
        {159, "Belarusian ruble", "BYN"},    {163, "Sierra Leonean leone", "SLE"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_NE(table.at(r.row), nullptr);
        EXPECT_EQ(table.at(r.row)->name, r.name);
        EXPECT_EQ(table.at(r.row)->code, r.code);
        EXPECT_EQ(zakat::rowOfCode(r.code), r.row);
    }
    EXPECT_EQ(zakat::kDefaultCurrency, 66);
    EXPECT_EQ(table.at(-1), nullptr);
    EXPECT_EQ(table.at(164), nullptr);

    // Each replaced currency stands for its successor; the others for themselves.
    const struct { const char* old; const char* now; } successors[] = {
        {"HRK", "EUR"}, {"BYR", "BYN"}, {"MRO", "MRU"}, {"STD", "STN"}, {"VEF", "VES"}, {"SLL", "SLE"}};
    for (const auto& s : successors) {
        EXPECT_EQ(zakat::currentRow(zakat::rowOfCode(s.old)), zakat::rowOfCode(s.now)) << s.old;
        const int at = table.positionOfRow(zakat::rowOfCode(s.old));
        EXPECT_NE(table.rows->at(static_cast<size_t>(at))->label.find(std::string("now ") + s.now),
                  std::string::npos) << s.old;
    }
    EXPECT_EQ(zakat::currentRow(66), 66);
    EXPECT_EQ(zakat::currentRow(-1), -1);

    // Sorted by label, case aside; the key of each position is its row, and back again.
    for (size_t i = 0; i < table.rows->count(); ++i) {
        DialogListViewEntity* row = table.rows->at(i);
        if (i > 0) EXPECT_FALSE(zakat::labelBefore(row->label, table.rows->at(i - 1)->label)) << row->label;
        EXPECT_EQ(table.rowAtPosition(static_cast<int>(i)), row->key);
        EXPECT_EQ(table.positionOfRow(row->key), static_cast<int>(i));
        auto* currency = static_cast<CurrencyEntity*>(row->extra);
        ASSERT_EQ(currency, table.at(row->key));
        EXPECT_EQ(currency->quoteUrl, "q/" + currency->code);
    }
    EXPECT_EQ(table.rowAtPosition(-1), -1);

    // In Indonesian the names are the Indonesian ones and the order follows them.
    auto id = zakat::makeCurrencyTable([](const std::string& code) { return code; }, true, " - kini %s");
    EXPECT_EQ(id.at(66)->name, "Rupiah Indonesia");
    EXPECT_EQ(id.at(150)->name, "Dolar Amerika Serikat");
    EXPECT_EQ(id.rows->at(0)->label, "Afgani Afganistan (AFN)");
}

}  // namespace
