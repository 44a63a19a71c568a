#include "tests/unit/app/app_fixture.h"
