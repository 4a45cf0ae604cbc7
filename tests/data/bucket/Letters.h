#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/collections/CArray.h"
#include "data/collections/Enumerations.h"

namespace tavo {

// One string object for each letter, so that elements can be told apart by address and spelt out.
class Letters {
public:
    IBase* operator[](char name) {
        return name == '_' ? nullptr : letters_.try_emplace(name, String::fromLatin1(&name, 1)).first->second.get();
    }

    P<IArray> arrayOf(std::string_view names) {
        P<IArray> array = createEmptyArray();
        for (const char name : names)
            array->add((*this)[name]);
        return array;
    }

private:
    std::map<char, String> letters_;
};

inline String nextLetter(const P<IConstEnum>& elements) {
    return nextString(elements);
}

// What is left of the enumeration, '_' standing for null.
inline std::string spell(const P<IConstEnum>& elements) {
    std::string names;
    while (elements->hasMoreElements()) {
        const String letter = nextLetter(elements);
        names += letter.isNull() ? "_" : letter.toStdString();
    }
    return names;
}

} // namespace tavo
