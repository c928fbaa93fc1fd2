# Front door: `make run` sets everything up and starts watt; `make test` sets
# everything up and runs every test (plain build, under ASan/UBSan, and the
# fuzz targets for FUZZ_SECONDS each).
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 10

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEX_WERROR=ON

# `make run-rtd` starts the table program the same way.
.PHONY: all setup build run run-rtd print-run-targets test test-plain test-asan test-fuzz package-build package check-package bench clean

all: build

setup:
	@sh scripts/setup.sh

build: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The programs only, not the tests; both, so that `cmake --install` of the
# build tree works afterwards.
RUN_TARGETS = watt rtd

run: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./$(BUILD)/watt

run-rtd: setup
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./$(BUILD)/rtd

# What `make run` builds, for the install check.
print-run-targets:
	@echo $(RUN_TARGETS)

test: test-plain test-asan test-fuzz

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKAVEX_SANITIZE=ON -DKAVEX_BENCH=OFF -DKAVEX_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# libFuzzer needs clang; the libraries are built with it too, warnings as errors.
test-fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEX_FUZZ=ON \
	    -DKAVEX_TESTS=OFF -DKAVEX_BENCH=OFF -DKAVEX_WERROR=ON -DKAVEX_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure --no-tests=error -L fuzz -j $(JOBS)

# The Debian package of a Release build for /usr, in $(PACKAGE_BUILD)/.
PACKAGE_TESTS ?= OFF
INSTALL_PACKAGE ?= 0
package-build: setup
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DKAVEX_TESTS=$(PACKAGE_TESTS) -DKAVEX_BENCH=OFF -DKAVEX_WERROR=ON
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)

package: package-build
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The package's contents and fields, then the programs run from / out of
# it (installed with dpkg when INSTALL_PACKAGE=1 and root, else unpacked).
check-package: package-build test-plain
	sh tests/package/check_deb.sh $(PACKAGE_BUILD) $(PACKAGE_BUILD)/deb-check LICENSE
	INSTALL_PACKAGE=$(INSTALL_PACKAGE) sh scripts/install_check.sh $(PACKAGE_BUILD)/deb-check/*.deb $(BUILD)/tests/e2e/e2e_tests

bench: build
	./$(BUILD)/bench/benchmarks
	./$(BUILD)/bench/bench_startup

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
