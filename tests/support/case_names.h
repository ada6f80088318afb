// Names of parameterised test cases: a failing case says which row it is, and the name is the
// same in every build so that a case can be run on its own by name.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "stats/model.h"

namespace quorlex::testing {

// For tables whose rows carry a `name` field.
inline constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };

// "Brena", "Orla" or "None": the model as a part of a case name.
inline std::string ModelCaseName(Model model) {
    return model == Model::Orla ? "Orla" : model == Model::Brena ? "Brena" : "None";
}

// Letters and digits of text kept, each run of other characters made one underscore, none at
// either end: "a.b.Orla" gives "a_b_Orla".
inline std::string CaseNameFrom(std::string_view text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

}  // namespace quorlex::testing
