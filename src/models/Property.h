#pragma once

// Getter and notifying setter of an observable record's property, backed by `field`.
#define TOLVANE_OBSERVABLE(Type, Name, field)                                                      \
public:                                                                                            \
    const Type& Name() const {                                                                     \
        return field;                                                                              \
    }                                                                                              \
    void Set##Name(const Type& value) {                                                            \
        SetField(field, value, #Name);                                                             \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type field
