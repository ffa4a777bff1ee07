#pragma once

#include "ui/edit.h"

// An edit for a password, key or code of a fixed number of hexadecimal digits.
class HexEdit : public UEdit {
public:
    void Bind(UDialog* owner, int id, int digits) {
        UEdit::Bind(owner, id);
        LimitText(digits);
        FilterHexadecimal();
    }
};
