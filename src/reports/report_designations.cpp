/*
 * Holds per-model heat formula texts and heading designation tables, both indexed by system type
 * code. HeatFormula looks up a code's formula text. DesignationColumns gives a model's heading
 * cells, each with its quantity and one designation index per type code. Designation turns a
 * column and a code into a name from the mass, temperature or pressure list. A code outside a
 * table, or an index outside 1 to 11, yields no value.
 */
#include "reports/report_designations.h"

#include <iterator>

namespace quorlex {

namespace {

// Letters are exactly the meter documentation's: Q, h, t, P and x Latin; M Latin or Cyrillic
// as each text has it; every other letter Cyrillic.
constexpr const char* kBrenaFormulas[] = {"Q = М(hп - hо)",
                                          "Q = М(hп - hо)",
                                          "Q = Мп(hп - hо)",
                                          "-",
                                          "Q = Q1+Q2 = Мп(hп - hо) + (Мп-Мо)(hо - hx)",
                                          "-",
                                          "Q = Мh",
                                          "Q = Мп(hп - hx) - Мо(hо - hx)",
                                          "Q = М(hп - hх)",
                                          "-"};

// Orla has 13 type codes, 0 to 12, and Brena has 10; a "-" entry is still returned as text.
constexpr const char* kOrlaFormulas[] = {"-",
                                         "-",
                                         "Q = Мh",
                                         "Q = M(hп - hо)",
                                         "Q = M(hп - hо)",
                                         "Q = M(hг - hх)",
                                         "Q = M(hо - hх)",
                                         "Q = M(hо - hх)",
                                         "Q = Mп(hп - hо)",
                                         "-",
                                         "Q = Мп(hп - hо) + (Mп - Мо)(hо - hx)",
                                         "Q = Мп(hп - hх) - Мо(hо - hx)",
                                         "Q = Мп(hп - hо) + Мх(hо - hx)"};

// Designation lists, entries 1..11 at 0..10.
constexpr const char* kMassNames[] = {"M1", "M2", "M3", "Mпод.", "Mобр", "Mхв",
                                      "M",  "Мп", "Мо", "Мх",    "Mг"};
constexpr const char* kTemperatureNames[] = {"t1", "t2", "t3", "tпод.", "tобр", "tхв",
                                             "t",  "tп", "tо", "tх",    "tг"};
constexpr const char* kPressureNames[] = {"P1", "P2", "P3", "Pпод.", "Pобр", "Pхв",
                                          "P",  "Pп", "Pо", "Pх",    "Pг"};

// Per heading cell, the designation index (1..11) of each system type code.
constexpr DesignationColumn kBrenaColumns[] = {
    {"J6", Quantity::Mass, {7, 7, 8, 1, 8, 7, 7, 8, 8, 1}},
    {"K6", Quantity::Mass, {2, 2, 9, 2, 9, 2, 2, 9, 10, 1}},
    {"N6", Quantity::Temperature, {8, 8, 8, 1, 8, 7, 7, 8, 8, 7}},
    {"O6", Quantity::Temperature, {9, 9, 9, 2, 9, 2, 2, 9, 10, 1}},
    {"P6", Quantity::Temperature, {3, 3, 3, 3, 10, 3, 3, 10, 3, 1}},
    {"R6", Quantity::Pressure, {8, 8, 8, 1, 8, 7, 7, 8, 8, 1}},
    {"S6", Quantity::Pressure, {9, 9, 9, 2, 9, 2, 2, 9, 10, 1}},
};

// For example, Orla code 5 gives index 11, tг, in N6 and index 10, tх, in O6.
constexpr DesignationColumn kOrlaColumns[] = {
    {"J6", Quantity::Mass, {7, 7, 7, 7, 7, 7, 7, 7, 8, 1, 8, 8, 8}},
    {"K6", Quantity::Mass, {2, 2, 2, 2, 2, 2, 2, 2, 9, 2, 9, 9, 9}},
    {"L6", Quantity::Mass, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 10}},
    {"N6", Quantity::Temperature, {1, 7, 7, 8, 8, 11, 9, 9, 8, 1, 8, 8, 8}},
    {"O6", Quantity::Temperature, {2, 2, 2, 9, 9, 10, 10, 10, 9, 2, 9, 9, 9}},
    {"P6", Quantity::Temperature, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 10, 10, 10}},
    {"R6", Quantity::Pressure, {1, 7, 7, 8, 8, 11, 9, 9, 8, 1, 8, 8, 8}},
    {"S6", Quantity::Pressure, {2, 2, 2, 9, 9, 10, 10, 10, 9, 2, 9, 9, 9}},
};

}  // namespace

// A negative code, or one at or past the model's table size, gives no value; every model other
// than Orla uses the Brena table.
std::optional<std::string_view> HeatFormula(Model model, int typeCode) {
    if (model == Model::Orla) {
        if (typeCode < 0 || typeCode >= int(std::size(kOrlaFormulas))) return std::nullopt;
        return kOrlaFormulas[typeCode];
    }
    if (typeCode < 0 || typeCode >= int(std::size(kBrenaFormulas))) return std::nullopt;
    return kBrenaFormulas[typeCode];
}

// Any model other than Orla gets the Brena columns; the spans refer to static tables, so they stay
// valid.
std::span<const DesignationColumn> DesignationColumns(Model model) {
    if (model == Model::Orla) return kOrlaColumns;
    return kBrenaColumns;
}

std::optional<std::string_view> Designation(const DesignationColumn& column, int typeCode) {
    // The bound is the array's own size, shared by both models; for example, Brena's J6 with code
    // 3 gives index 1, which is M1.
    if (typeCode < 0 || typeCode >= int(std::size(column.indexByType))) return std::nullopt;
    const int index = column.indexByType[typeCode];
    // Codes beyond the model's table are zero in the array and have no designation.
    if (index < 1 || index > kDesignations) return std::nullopt;
    // Pressure, like any quantity the switch does not return for, ends at the pressure list.
    switch (column.quantity) {
        case Quantity::Mass:
            return kMassNames[index - 1];
        case Quantity::Temperature:
            return kTemperatureNames[index - 1];
        case Quantity::Pressure:
            break;
    }
    return kPressureNames[index - 1];
}

}  // namespace quorlex
