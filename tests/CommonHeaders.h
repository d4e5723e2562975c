#pragma once
// Headers nearly every test file includes, compiled once as the test
// program's precompiled header: parsing them was a large share of each test
// file's build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
