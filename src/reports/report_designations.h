// The texts of a report's heading that depend on the system type: the heat formula (B5) and
// the designations of the mass, temperature and pressure columns (row 6).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "stats/model.h"

namespace quorlex {

enum class Quantity { Mass, Temperature, Pressure };

inline constexpr int kDesignations = 11;  // entries of each designation list
inline constexpr int kTypeCodes = 13;     // room for the larger model's type codes

// A heading cell of row 6 and, per type code, the index 1..11 of its designation.
struct DesignationColumn {
    std::string_view cell;
    Quantity quantity;
    std::array<int, kTypeCodes> indexByType;
};

// The heat formula of a type code; none for a code the model does not have.
std::optional<std::string_view> HeatFormula(Model model, int typeCode);

// The heading cells of the model: J6, K6 (and L6 on a Vesko-Orla), N6, O6, P6, R6, S6.
std::span<const DesignationColumn> DesignationColumns(Model model);

// The column's designation for a type code; none for a code the model does not have.
std::optional<std::string_view> Designation(const DesignationColumn& column, int typeCode);

}  // namespace quorlex
