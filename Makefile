# Front door: `make run` sets everything up and starts watt; `make test` sets
# everything up and runs every test (plain build, then under ASan/UBSan).
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# `make run-rtd` starts the table program the same way.
.PHONY: all setup build run run-rtd test test-plain test-asan bench clean

all: build

setup:
	@sh scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/watt

run-rtd: build
	./$(BUILD)/rtd

test: test-plain test-asan

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKAVEX_SANITIZE=ON -DKAVEX_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/benchmarks
	./$(BUILD)/bench/bench_startup

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
