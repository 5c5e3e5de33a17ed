# Thin wrapper over the CMake presets. `make run` and `make test` set up everything.
NPROC := $(shell nproc 2>/dev/null || echo 2)
# CI turns warnings into errors.
CONFIGURE_FLAGS := $(if $(CI),-DVELDRAN_WERROR=ON,)

.PHONY: all deps release asan run test unit-test clean

all: release

deps:
	@./scripts/ensure-deps.sh

release asan: %: deps
	@cmake --preset $@ $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset $@ -j $(NPROC)

run: release
	@./build/release/veldran

test: release asan
	ctest --preset release -j $(NPROC)
	ctest --preset asan -j $(NPROC)

clean:
	rm -rf build
