// Errors of the log store, carrying the text a person reads in the error box.
#pragma once

#include "UserError.h"

class StoreError : public UserError {
public:
    using UserError::UserError;
};
