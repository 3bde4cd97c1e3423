#include "zakat/Currencies.h"

namespace zakat {

// Names and codes as the list has always shown them (row 1 pairs the name Alderney
// pound with the code ALL; stored choices are row numbers, so the order is fixed).
const std::vector<CurrencyRow>& currencyRows() {
    static const std::vector<CurrencyRow> rows = {
        {"AFN", "Afghan afghani"},  // 0
        {"ALL", "Alderney pound"},  // 1
        {"DZD", "Algerian dinar"},  // 2
        {"AOA", "Angolan kwanza"},  // 3
        {"ARS", "Argentine peso"},  // 4
        {"AMD", "Armenian dram"},  // 5
        {"AWG", "Aruban florin"},  // 6
        {"AUD", "Australian dollar"},  // 7
        {"AZN", "Azerbaijani manat"},  // 8
        {"BSD", "Bahamian dollar"},  // 9
        {"BHD", "Bahraini dinar"},  // 10
        {"BDT", "Bangladeshi taka"},  // 11
        {"BBD", "Barbadian dollar"},  // 12
        {"BYR", "Belarusian ruble"},  // 13
        {"BZD", "Belize dollar"},  // 14
        {"BMD", "Bermudian dollar"},  // 15
        {"BTN", "Bhutanese ngultrum"},  // 16
        {"BOB", "Bolivian boliviano"},  // 17
        {"BAM", "Bosnia and Herzegovina convertible mark"},  // 18
        {"BWP", "Botswana pula"},  // 19
        {"BRL", "Brazilian real"},  // 20
        {"GBP", "British pound"},  // 21
        {"BND", "Brunei dollar"},  // 22
        {"BGN", "Bulgarian lev"},  // 23
        {"MMK", "Burmese kyat"},  // 24
        {"BIF", "Burundian franc"},  // 25
        {"KHR", "Cambodian riel"},  // 26
        {"CAD", "Canadian dollar"},  // 27
        {"CVE", "Cape Verdean escudo"},  // 28
        {"KYD", "Cayman Islands dollar"},  // 29
        {"XAF", "Central African CFA franc"},  // 30
        {"XPF", "CFP franc"},  // 31
        {"CLP", "Chilean peso"},  // 32
        {"CNY", "Chinese yuan"},  // 33
        {"COP", "Colombian peso"},  // 34
        {"KMF", "Comorian franc"},  // 35
        {"CDF", "Congolese franc"},  // 36
        {"CRC", "Costa Rican colón"},  // 37
        {"HRK", "Croatian kuna"},  // 38
        {"CUC", "Cuban convertible peso"},  // 39
        {"CUP", "Cuban peso"},  // 40
        {"CZK", "Czech koruna"},  // 41
        {"DKK", "Danish krone"},  // 42
        {"DJF", "Djiboutian franc"},  // 43
        {"DOP", "Dominican peso"},  // 44
        {"XCD", "East Caribbean dollar"},  // 45
        {"EGP", "Egyptian pound"},  // 46
        {"ERN", "Eritrean nakfa"},  // 47
        {"ETB", "Ethiopian birr"},  // 48
        {"EUR", "Euro"},  // 49
        {"FKP", "Falkland Islands pound"},  // 50
        {"FJD", "Fijian dollar"},  // 51
        {"GMD", "Gambian dalasi"},  // 52
        {"GEL", "Georgian lari"},  // 53
        {"GHS", "Ghana cedi"},  // 54
        {"GIP", "Gibraltar pound"},  // 55
        {"GTQ", "Guatemalan quetzal"},  // 56
        {"GGP", "Guernsey pound"},  // 57
        {"GNF", "Guinean franc"},  // 58
        {"GYD", "Guyanese dollar"},  // 59
        {"HTG", "Haitian gourde"},  // 60
        {"HNL", "Honduran lempira"},  // 61
        {"HKD", "Hong Kong dollar"},  // 62
        {"HUF", "Hungarian forint"},  // 63
        {"ISK", "Icelandic króna"},  // 64
        {"INR", "Indian rupee"},  // 65
        {"IDR", "Indonesian rupiah"},  // 66
        {"IRR", "Iranian rial"},  // 67
        {"IQD", "Iraqi dinar"},  // 68
        {"ILS", "Israeli new shekel"},  // 69
        {"JMD", "Jamaican dollar"},  // 70
        {"JPY", "Japanese yen"},  // 71
        {"JEP", "Jersey pound"},  // 72
        {"JOD", "Jordanian dinar"},  // 73
        {"KZT", "Kazakhstani tenge"},  // 74
        {"KES", "Kenyan shilling"},  // 75
        {"KWD", "Kuwaiti dinar"},  // 76
        {"KGS", "Kyrgyzstani som"},  // 77
        {"LAK", "Lao kip"},  // 78
        {"LBP", "Lebanese pound"},  // 79
        {"LSL", "Lesotho loti"},  // 80
        {"LRD", "Liberian dollar"},  // 81
        {"LYD", "Libyan dinar"},  // 82
        {"MOP", "Macanese pataca"},  // 83
        {"MKD", "Macedonian denar"},  // 84
        {"MGA", "Malagasy ariary"},  // 85
        {"MWK", "Malawian kwacha"},  // 86
        {"MYR", "Malaysian ringgit"},  // 87
        {"MVR", "Maldivian rufiyaa"},  // 88
        {"IMP", "Manx pound"},  // 89
        {"MRO", "Mauritanian ouguiya"},  // 90
        {"MUR", "Mauritian rupee"},  // 91
        {"MXN", "Mexican peso"},  // 92
        {"MDL", "Moldovan leu"},  // 93
        {"MNT", "Mongolian tögrög"},  // 94
        {"MAD", "Moroccan dirham"},  // 95
        {"MZN", "Mozambican metical"},  // 96
        {"NAD", "Namibian dollar"},  // 97
        {"NPR", "Nepalese rupee"},  // 98
        {"ANG", "Netherlands Antillean guilder"},  // 99
        {"TWD", "New Taiwan dollar"},  // 100
        {"NZD", "New Zealand dollar"},  // 101
        {"NIO", "Nicaraguan córdoba"},  // 102
        {"NGN", "Nigerian naira"},  // 103
        {"KPW", "North Korean won"},  // 104
        {"NOK", "Norwegian krone"},  // 105
        {"OMR", "Omani rial"},  // 106
        {"PKR", "Pakistani rupee"},  // 107
        {"PAB", "Panamanian balboa"},  // 108
        {"PGK", "Papua New Guinean kina"},  // 109
        {"PYG", "Paraguayan guaraní"},  // 110
        {"PEN", "Peruvian nuevo sol"},  // 111
        {"PHP", "Philippine peso"},  // 112
        {"PLN", "Polish złoty"},  // 113
        {"QAR", "Qatari riyal"},  // 114
        {"RON", "Romanian leu"},  // 115
        {"RUB", "Russian ruble"},  // 116
        {"RWF", "Rwandan franc"},  // 117
        {"SHP", "Saint Helena pound"},  // 118
        {"WST", "Samoan tālā"},  // 119
        {"STD", "São Tomé and Príncipe dobra"},  // 120
        {"SAR", "Saudi riyal"},  // 121
        {"RSD", "Serbian dinar"},  // 122
        {"SCR", "Seychellois rupee"},  // 123
        {"SLL", "Sierra Leonean leone"},  // 124
        {"SGD", "Singapore dollar"},  // 125
        {"SBD", "Solomon Islands dollar"},  // 126
        {"SOS", "Somali shilling"},  // 127
        {"ZAR", "South African rand"},  // 128
        {"KRW", "South Korean won"},  // 129
        {"SSP", "South Sudanese pound"},  // 130
        {"LKR", "Sri Lankan rupee"},  // 131
        {"SDG", "Sudanese pound"},  // 132
        {"SRD", "Surinamese dollar"},  // 133
        {"SZL", "Swazi lilangeni"},  // 134
        {"SEK", "Swedish krona"},  // 135
        {"CHF", "Swiss franc"},  // 136
        {"SYP", "Syrian pound"},  // 137
        {"TJS", "Tajikistani somoni"},  // 138
        {"TZS", "Tanzanian shilling"},  // 139
        {"THB", "Thai baht"},  // 140
        {"TOP", "Tongan paʻanga"},  // 141
        {"PRB", "Transnistrian ruble"},  // 142
        {"TTD", "Trinidad and Tobago dollar"},  // 143
        {"TND", "Tunisian dinar"},  // 144
        {"TRY", "Turkish lira"},  // 145
        {"TMT", "Turkmenistan manat"},  // 146
        {"UGX", "Ugandan shilling"},  // 147
        {"UAH", "Ukrainian hryvnia"},  // 148
        {"AED", "United Arab Emirates dirham"},  // 149
        {"USD", "United States dollar"},  // 150
        {"UYU", "Uruguayan peso"},  // 151
        {"UZS", "Uzbekistani som"},  // 152
        {"VUV", "Vanuatu vatu"},  // 153
        {"VEF", "Venezuelan bolívar"},  // 154
        {"VND", "Vietnamese đồng"},  // 155
        {"XOF", "West African CFA franc"},  // 156
        {"YER", "Yemeni rial"},  // 157
        {"ZMW", "Zambian kwacha"},  // 158
    };
    return rows;
}

CurrencyEntity* CurrencyTable::at(int index) const {
    if (!owned || index < 0 || index >= static_cast<int>(owned->count())) return nullptr;
    return owned->at(static_cast<std::size_t>(index));
}

}  // namespace zakat
