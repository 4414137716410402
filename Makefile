# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
TSAN_DIR ?= build-tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
export BUILD_DIR ASAN_DIR TSAN_DIR JOBS CMAKE_FLAGS

.PHONY: all deps build run test test-main test-asan test-tsan test-quick clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/sorveta

# Every suite; every suite again built with AddressSanitizer and UndefinedBehaviorSanitizer; then
# the suites of the engine, the session and the window built with ThreadSanitizer (the computer
# thinks on a thread of its own). Ends with a table of where the time went.
test:
	@tools/run_tests.sh main asan tsan

# One tier alone.
test-main:
	@tools/run_tests.sh main
test-asan:
	@tools/run_tests.sh asan
test-tsan:
	@tools/run_tests.sh tsan

# While working: the main build and its unit tests, without the slow ones.
test-quick:
	@tools/run_tests.sh quick

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR)
