#include "zakat/Currencies.h"

#include <algorithm>
#include <cctype>

#include "orvlib/ORV_Function.h"

namespace zakat {

// Row numbers are what the store keeps ("selectedCurrency"), so a row never moves: a
// currency replaced since keeps its row, names its successor, and the successors that were
// missing come after the first 159 rows.
const std::vector<CurrencyRow>& currencyRows() {
    static const std::vector<CurrencyRow> rows = {
        {"AFN", "Afghan afghani", "Afgani Afganistan", nullptr},  // 0
        {"ALL", "Albanian lek", "Lek Albania", nullptr},  // 1
        {"DZD", "Algerian dinar", "Dinar Aljazair", nullptr},  // 2
        {"AOA", "Angolan kwanza", "Kwanza Angola", nullptr},  // 3
        {"ARS", "Argentine peso", "Peso Argentina", nullptr},  // 4
        {"AMD", "Armenian dram", "Dram Armenia", nullptr},  // 5
        {"AWG", "Aruban florin", "Florin Aruba", nullptr},  // 6
        {"AUD", "Australian dollar", "Dolar Australia", nullptr},  // 7
        {"AZN", "Azerbaijani manat", "Manat Azerbaijan", nullptr},  // 8
        {"BSD", "Bahamian dollar", "Dolar Bahama", nullptr},  // 9
        {"BHD", "Bahraini dinar", "Dinar Bahrain", nullptr},  // 10
        {"BDT", "Bangladeshi taka", "Taka Bangladesh", nullptr},  // 11
        {"BBD", "Barbadian dollar", "Dolar Barbados", nullptr},  // 12
        {"BYR", "Belarusian ruble", "Rubel Belarus", "BYN"},  // 13
        {"BZD", "Belize dollar", "Dolar Belize", nullptr},  // 14
        {"BMD", "Bermudian dollar", "Dolar Bermuda", nullptr},  // 15
        {"BTN", "Bhutanese ngultrum", "Ngultrum Bhutan", nullptr},  // 16
        {"BOB", "Bolivian boliviano", "Boliviano Bolivia", nullptr},  // 17
        {"BAM", "Bosnia and Herzegovina convertible mark", "Mark konvertibel Bosnia dan Herzegovina", nullptr},  // 18
        {"BWP", "Botswana pula", "Pula Botswana", nullptr},  // 19
        {"BRL", "Brazilian real", "Real Brasil", nullptr},  // 20
        {"GBP", "British pound", "Pound sterling Inggris", nullptr},  // 21
        {"BND", "Brunei dollar", "Dolar Brunei", nullptr},  // 22
        {"BGN", "Bulgarian lev", "Lev Bulgaria", nullptr},  // 23
        {"MMK", "Myanmar kyat", "Kyat Myanmar", nullptr},  // 24
        {"BIF", "Burundian franc", "Franc Burundi", nullptr},  // 25
        {"KHR", "Cambodian riel", "Riel Kamboja", nullptr},  // 26
        {"CAD", "Canadian dollar", "Dolar Kanada", nullptr},  // 27
        {"CVE", "Cape Verdean escudo", "Escudo Tanjung Verde", nullptr},  // 28
        {"KYD", "Cayman Islands dollar", "Dolar Kepulauan Cayman", nullptr},  // 29
        {"XAF", "Central African CFA franc", "Franc CFA Afrika Tengah", nullptr},  // 30
        {"XPF", "CFP franc", "Franc CFP", nullptr},  // 31
        {"CLP", "Chilean peso", "Peso Chili", nullptr},  // 32
        {"CNY", "Chinese yuan", "Yuan Tiongkok", nullptr},  // 33
        {"COP", "Colombian peso", "Peso Kolombia", nullptr},  // 34
        {"KMF", "Comorian franc", "Franc Komoro", nullptr},  // 35
        {"CDF", "Congolese franc", "Franc Kongo", nullptr},  // 36
        {"CRC", "Costa Rican colón", "Colón Kosta Rika", nullptr},  // 37
        {"HRK", "Croatian kuna", "Kuna Kroasia", "EUR"},  // 38
        {"CUC", "Cuban convertible peso", "Peso konvertibel Kuba", nullptr},  // 39
        {"CUP", "Cuban peso", "Peso Kuba", nullptr},  // 40
        {"CZK", "Czech koruna", "Koruna Ceko", nullptr},  // 41
        {"DKK", "Danish krone", "Krone Denmark", nullptr},  // 42
        {"DJF", "Djiboutian franc", "Franc Djibouti", nullptr},  // 43
        {"DOP", "Dominican peso", "Peso Dominika", nullptr},  // 44
        {"XCD", "East Caribbean dollar", "Dolar Karibia Timur", nullptr},  // 45
        {"EGP", "Egyptian pound", "Pound Mesir", nullptr},  // 46
        {"ERN", "Eritrean nakfa", "Nakfa Eritrea", nullptr},  // 47
        {"ETB", "Ethiopian birr", "Birr Etiopia", nullptr},  // 48
        {"EUR", "Euro", "Euro", nullptr},  // 49
        {"FKP", "Falkland Islands pound", "Pound Kepulauan Falkland", nullptr},  // 50
        {"FJD", "Fijian dollar", "Dolar Fiji", nullptr},  // 51
        {"GMD", "Gambian dalasi", "Dalasi Gambia", nullptr},  // 52
        {"GEL", "Georgian lari", "Lari Georgia", nullptr},  // 53
        {"GHS", "Ghana cedi", "Cedi Ghana", nullptr},  // 54
        {"GIP", "Gibraltar pound", "Pound Gibraltar", nullptr},  // 55
        {"GTQ", "Guatemalan quetzal", "Quetzal Guatemala", nullptr},  // 56
        {"GGP", "Guernsey pound", "Pound Guernsey", nullptr},  // 57
        {"GNF", "Guinean franc", "Franc Guinea", nullptr},  // 58
        {"GYD", "Guyanese dollar", "Dolar Guyana", nullptr},  // 59
        {"HTG", "Haitian gourde", "Gourde Haiti", nullptr},  // 60
        {"HNL", "Honduran lempira", "Lempira Honduras", nullptr},  // 61
        {"HKD", "Hong Kong dollar", "Dolar Hong Kong", nullptr},  // 62
        {"HUF", "Hungarian forint", "Forint Hungaria", nullptr},  // 63
        {"ISK", "Icelandic króna", "Króna Islandia", nullptr},  // 64
        {"INR", "Indian rupee", "Rupee India", nullptr},  // 65
        {"IDR", "Indonesian rupiah", "Rupiah Indonesia", nullptr},  // 66
        {"IRR", "Iranian rial", "Rial Iran", nullptr},  // 67
        {"IQD", "Iraqi dinar", "Dinar Irak", nullptr},  // 68
        {"ILS", "Israeli new shekel", "Shekel baru Israel", nullptr},  // 69
        {"JMD", "Jamaican dollar", "Dolar Jamaika", nullptr},  // 70
        {"JPY", "Japanese yen", "Yen Jepang", nullptr},  // 71
        {"JEP", "Jersey pound", "Pound Jersey", nullptr},  // 72
        {"JOD", "Jordanian dinar", "Dinar Yordania", nullptr},  // 73
        {"KZT", "Kazakhstani tenge", "Tenge Kazakhstan", nullptr},  // 74
        {"KES", "Kenyan shilling", "Shilling Kenya", nullptr},  // 75
        {"KWD", "Kuwaiti dinar", "Dinar Kuwait", nullptr},  // 76
        {"KGS", "Kyrgyzstani som", "Som Kirgizstan", nullptr},  // 77
        {"LAK", "Lao kip", "Kip Laos", nullptr},  // 78
        {"LBP", "Lebanese pound", "Pound Lebanon", nullptr},  // 79
        {"LSL", "Lesotho loti", "Loti Lesotho", nullptr},  // 80
        {"LRD", "Liberian dollar", "Dolar Liberia", nullptr},  // 81
        {"LYD", "Libyan dinar", "Dinar Libya", nullptr},  // 82
        {"MOP", "Macanese pataca", "Pataca Makau", nullptr},  // 83
        {"MKD", "Macedonian denar", "Denar Makedonia", nullptr},  // 84
        {"MGA", "Malagasy ariary", "Ariary Madagaskar", nullptr},  // 85
        {"MWK", "Malawian kwacha", "Kwacha Malawi", nullptr},  // 86
        {"MYR", "Malaysian ringgit", "Ringgit Malaysia", nullptr},  // 87
        {"MVR", "Maldivian rufiyaa", "Rufiyaa Maladewa", nullptr},  // 88
        {"IMP", "Manx pound", "Pound Pulau Man", nullptr},  // 89
        {"MRO", "Mauritanian ouguiya", "Ouguiya Mauritania", "MRU"},  // 90
        {"MUR", "Mauritian rupee", "Rupee Mauritius", nullptr},  // 91
        {"MXN", "Mexican peso", "Peso Meksiko", nullptr},  // 92
        {"MDL", "Moldovan leu", "Leu Moldova", nullptr},  // 93
        {"MNT", "Mongolian tögrög", "Tugrik Mongolia", nullptr},  // 94
        {"MAD", "Moroccan dirham", "Dirham Maroko", nullptr},  // 95
        {"MZN", "Mozambican metical", "Metical Mozambik", nullptr},  // 96
        {"NAD", "Namibian dollar", "Dolar Namibia", nullptr},  // 97
        {"NPR", "Nepalese rupee", "Rupee Nepal", nullptr},  // 98
        {"ANG", "Netherlands Antillean guilder", "Gulden Antillen Belanda", nullptr},  // 99
        {"TWD", "New Taiwan dollar", "Dolar baru Taiwan", nullptr},  // 100
        {"NZD", "New Zealand dollar", "Dolar Selandia Baru", nullptr},  // 101
        {"NIO", "Nicaraguan córdoba", "Córdoba Nikaragua", nullptr},  // 102
        {"NGN", "Nigerian naira", "Naira Nigeria", nullptr},  // 103
        {"KPW", "North Korean won", "Won Korea Utara", nullptr},  // 104
        {"NOK", "Norwegian krone", "Krone Norwegia", nullptr},  // 105
        {"OMR", "Omani rial", "Rial Oman", nullptr},  // 106
        {"PKR", "Pakistani rupee", "Rupee Pakistan", nullptr},  // 107
        {"PAB", "Panamanian balboa", "Balboa Panama", nullptr},  // 108
        {"PGK", "Papua New Guinean kina", "Kina Papua Nugini", nullptr},  // 109
        {"PYG", "Paraguayan guaraní", "Guaraní Paraguay", nullptr},  // 110
        {"PEN", "Peruvian sol", "Sol Peru", nullptr},  // 111
        {"PHP", "Philippine peso", "Peso Filipina", nullptr},  // 112
        {"PLN", "Polish złoty", "Złoty Polandia", nullptr},  // 113
        {"QAR", "Qatari riyal", "Riyal Qatar", nullptr},  // 114
        {"RON", "Romanian leu", "Leu Rumania", nullptr},  // 115
        {"RUB", "Russian ruble", "Rubel Rusia", nullptr},  // 116
        {"RWF", "Rwandan franc", "Franc Rwanda", nullptr},  // 117
        {"SHP", "Saint Helena pound", "Pound Saint Helena", nullptr},  // 118
        {"WST", "Samoan tālā", "Tālā Samoa", nullptr},  // 119
        {"STD", "São Tomé and Príncipe dobra", "Dobra São Tomé dan Príncipe", "STN"},  // 120
        {"SAR", "Saudi riyal", "Riyal Arab Saudi", nullptr},  // 121
        {"RSD", "Serbian dinar", "Dinar Serbia", nullptr},  // 122
        {"SCR", "Seychellois rupee", "Rupee Seychelles", nullptr},  // 123
        {"SLL", "Sierra Leonean leone", "Leone Sierra Leone", "SLE"},  // 124
        {"SGD", "Singapore dollar", "Dolar Singapura", nullptr},  // 125
        {"SBD", "Solomon Islands dollar", "Dolar Kepulauan Solomon", nullptr},  // 126
        {"SOS", "Somali shilling", "Shilling Somalia", nullptr},  // 127
        {"ZAR", "South African rand", "Rand Afrika Selatan", nullptr},  // 128
        {"KRW", "South Korean won", "Won Korea Selatan", nullptr},  // 129
        {"SSP", "South Sudanese pound", "Pound Sudan Selatan", nullptr},  // 130
        {"LKR", "Sri Lankan rupee", "Rupee Sri Lanka", nullptr},  // 131
        {"SDG", "Sudanese pound", "Pound Sudan", nullptr},  // 132
        {"SRD", "Surinamese dollar", "Dolar Suriname", nullptr},  // 133
        {"SZL", "Eswatini lilangeni", "Lilangeni Eswatini", nullptr},  // 134
        {"SEK", "Swedish krona", "Krona Swedia", nullptr},  // 135
        {"CHF", "Swiss franc", "Franc Swiss", nullptr},  // 136
        {"SYP", "Syrian pound", "Pound Suriah", nullptr},  // 137
        {"TJS", "Tajikistani somoni", "Somoni Tajikistan", nullptr},  // 138
        {"TZS", "Tanzanian shilling", "Shilling Tanzania", nullptr},  // 139
        {"THB", "Thai baht", "Baht Thailand", nullptr},  // 140
        {"TOP", "Tongan paʻanga", "Paʻanga Tonga", nullptr},  // 141
        {"PRB", "Transnistrian ruble", "Rubel Transnistria", nullptr},  // 142
        {"TTD", "Trinidad and Tobago dollar", "Dolar Trinidad dan Tobago", nullptr},  // 143
        {"TND", "Tunisian dinar", "Dinar Tunisia", nullptr},  // 144
        {"TRY", "Turkish lira", "Lira Turki", nullptr},  // 145
        {"TMT", "Turkmenistan manat", "Manat Turkmenistan", nullptr},  // 146
        {"UGX", "Ugandan shilling", "Shilling Uganda", nullptr},  // 147
        {"UAH", "Ukrainian hryvnia", "Hryvnia Ukraina", nullptr},  // 148
        {"AED", "United Arab Emirates dirham", "Dirham Uni Emirat Arab", nullptr},  // 149
        {"USD", "United States dollar", "Dolar Amerika Serikat", nullptr},  // 150
        {"UYU", "Uruguayan peso", "Peso Uruguay", nullptr},  // 151
        {"UZS", "Uzbekistani som", "Som Uzbekistan", nullptr},  // 152
        {"VUV", "Vanuatu vatu", "Vatu Vanuatu", nullptr},  // 153
        {"VEF", "Venezuelan bolívar", "Bolívar Venezuela", "VES"},  // 154
        {"VND", "Vietnamese đồng", "Dong Vietnam", nullptr},  // 155
        {"XOF", "West African CFA franc", "Franc CFA Afrika Barat", nullptr},  // 156
        {"YER", "Yemeni rial", "Rial Yaman", nullptr},  // 157
        {"ZMW", "Zambian kwacha", "Kwacha Zambia", nullptr},  // 158
        {"BYN", "Belarusian ruble", "Rubel Belarus", nullptr},  // 159
        {"MRU", "Mauritanian ouguiya", "Ouguiya Mauritania", nullptr},  // 160
        {"STN", "São Tomé and Príncipe dobra", "Dobra São Tomé dan Príncipe", nullptr},  // 161
        {"VES", "Venezuelan bolívar", "Bolívar Venezuela", nullptr},  // 162
        {"SLE", "Sierra Leonean leone", "Leone Sierra Leone", nullptr},  // 163
    };
    return rows;
}

int rowOfCode(const std::string& code) {
    const auto& rows = currencyRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (code == rows[i].code) return static_cast<int>(i);
    return -1;
}

int currentRow(int row) {
    const auto& rows = currencyRows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(row)].successor)
        return row;
    const int successor = rowOfCode(rows[static_cast<std::size_t>(row)].successor);
    return successor >= 0 ? successor : row;
}

std::string currencyLabel(const CurrencyRow& row, bool indonesian, const std::string& replacedBy) {
    std::string label = std::string(indonesian ? row.nameIndonesian : row.name) + " (" + row.code + ")";
    if (row.successor) {
        label += ORV_Function::replace(replacedBy, "%s", row.successor);
    }
    return label;
}

bool labelBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

CurrencyEntity* CurrencyTable::at(int row) const {
    if (!owned || row < 0 || row >= static_cast<int>(owned->count())) return nullptr;
    return owned->at(static_cast<std::size_t>(row));
}

int CurrencyTable::rowAtPosition(int position) const {
    if (!rows || position < 0 || position >= static_cast<int>(rows->count())) return -1;
    return rows->at(static_cast<std::size_t>(position))->key;
}

int CurrencyTable::positionOfRow(int row) const {
    for (std::size_t i = 0; rows && i < rows->count(); ++i)
        if (rows->at(i)->key == row) return static_cast<int>(i);
    return 0;
}

}  // namespace zakat
