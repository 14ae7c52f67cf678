// The `kestra make` runs of the byte-identity corpus: seeds, class sets from
// a secret and from a roster, design files with and without estimates,
// decimals and option words, every format but pdf and sav, and the refusals.
#pragma once

#include <vector>

#include "identity/make_run.h"

std::vector<MakeCase> MakeCorpus();
