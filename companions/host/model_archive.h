#pragma once

#include "core/base/ostring.h"

// add-printer's reading of a model module's archive, done before anything is copied. Each throws CommandError that
// names the archive, the member and what is wrong with it.

// The one model that the archive describes, once every description in it reads whole, each include is there and every
// language module loads. A description that another includes is a base, not a model.
OString CheckedModelOf(const OString& archivePath);

// Builds the model's capabilities and default ticket through the module, from the archive as it is, and validates the
// default ticket against them: a driver that couldn't answer, or that changes its own defaults, is refused.
void CheckModelTickets(const OString& modulePath, const OString& archivePath, const OString& model);
