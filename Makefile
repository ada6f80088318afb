# The two set-up commands: `make test` and `make run`. See README.md.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc)
# Seconds each fuzz target runs: in `make fuzz`, and the short bound of `make test`.
FUZZ_SECONDS      ?= 600
FUZZ_TEST_SECONDS ?= 60
# Reads of `make soak` (the soak of `make test` makes a dozen).
SOAK_READS ?= 1000
# Where `make install` puts the programs (bin), their files (lib/quorlex, share/quorlex) and
# the desktop's entry, icons and MIME types (share).
PREFIX ?= /usr/local

ASAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/uno-leaks.supp:print_suppressions=0

.PHONY: deps configure build test test-asan test-tsan fuzz-build fuzz soak run bench install package clean

deps:
	@sh scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD_ASAN)/build.ninja:
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORLEX_SANITIZE=ON -DQUORLEX_BENCH=OFF

# The link and the acquisition under ThreadSanitizer; the windows stay out of it.
$(BUILD_TSAN)/build.ninja:
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLEX_TSAN=ON \
	  -DQUORLEX_GUI=OFF -DQUORLEX_BENCH=OFF

# The fuzz targets as libFuzzer programs: Debian's clang, with ASan and UBSan.
$(BUILD_FUZZ)/build.ninja:
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DQUORLEX_FUZZ=ON -DQUORLEX_GUI=OFF -DQUORLEX_BENCH=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Every test, then again under ASan+UBSan and (link, acquisition) TSan, and each fuzz target
# for FUZZ_TEST_SECONDS.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan
	$(MAKE) test-tsan
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_TEST_SECONDS)

test-asan: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)

test-tsan: deps $(BUILD_TSAN)/build.ninja
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target link_tests acquisition_tests
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L '^(link|acquisition)_tests$$'

fuzz-build: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target quorlex_fuzzers

fuzz: fuzz-build
	sh scripts/fuzz.sh $(BUILD_FUZZ) $(FUZZ_SECONDS)

# Many reads in one process under LeakSanitizer: no descriptor, thread or memory growth.
soak: deps $(BUILD_ASAN)/build.ninja
	cmake --build $(BUILD_ASAN) -j $(JOBS) --target acquisition_tests
	cd $(BUILD_ASAN) && $(ASAN_ENV) QUORLEX_SOAK_READS=$(SOAK_READS) \
	  tests/acquisition/acquisition_tests --gtest_filter='Soak.*'

run: build
	sh scripts/run.sh $(BUILD)

bench: build
	sh scripts/bench.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the same, under /usr: $(BUILD)/quorlex_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ)
