# What every package may use. A library that serves one package is looked up beside that package.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(tl-expected REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)

# The npm packages that scripts/lib/setup.sh unpacks, one folder each.
set(VL_NPM_DIR "${PROJECT_SOURCE_DIR}/build/npm" CACHE PATH "Unpacked npm data packages")

# Debian's own interpreter: the one that sees the python3-* packages.
find_program(VL_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
