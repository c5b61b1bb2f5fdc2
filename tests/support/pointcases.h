#pragma once

// Amounts that earn points at a card type's rate, with the points each writer books by the one
// rounding of the decimal product amount x rate / 100: what a ride adds to the card (two
// places) and what every other writer books (four places, the places points are kept at).
// Rounded to four places before two, the first three came out 0.01 off at two places.
namespace pointcases {

struct Case {
    double amount, rate;
    double ride;   // roundTo 2 of the product
    double booked; // the product at four places
};

inline constexpr Case cases[] = {
    {25.01, 0.5, 0.13, 0.125},  // 0.12505
    {3.01, 0.5, 0.02, 0.015},   // 0.01505
    {2.5, 1, 0.02, 0.025},      // a tie in decimal, not in binary
    {12.125, 10, 1.21, 1.2125}, // the ride adds less than the log books
    {5.97, 7.5, 0.45, 0.4478},  // 0.44775
    {99.99, 3.3, 3.3, 3.2997},  // 3.29967
};

} // namespace pointcases
