# Pennaro: two commands do all set-up on a fresh Debian 12 machine.
#   make run   installs what is missing, builds, starts Pennaro
#   make test  installs what is missing, builds with sanitizers, runs every test

JOBS ?= 2
BUILD_DIR ?= build
TEST_DIR ?= build-test

.PHONY: all deps build run test fuzz bench install clean

PICTURE_FUZZERS = bmp pcx tga ico jpg gif

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARO_TESTS=OFF
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: Pennaro needs a desktop session to show its window."; \
	  echo "Without a display, use the command-line tool instead, for example:"; \
	  echo "  $(BUILD_DIR)/bin/pennaro-batch dump DESIGN.PNR"; \
	  echo "  $(BUILD_DIR)/bin/pennaro-batch render DESIGN.PNR card.png --zoom 2"; \
	  echo "  $(BUILD_DIR)/bin/pennaro-batch resave IN.PNR OUT.PNR"; \
	  echo "  $(BUILD_DIR)/bin/pennaro-batch print DESIGN.PNR cards.pdf --sheets 2"; \
	  echo "  $(BUILD_DIR)/bin/pennaro-batch picture PICTURE.PCX picture.png"; \
	else \
	  $(BUILD_DIR)/bin/pennaro $(ARGS); \
	fi

test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENNARO_SANITIZE=ON -DPENNARO_TESTS=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j$(JOBS)

# Installs the programs, the desktop entry, the design-file type and the icon
# (prefix /usr/local unless PREFIX says otherwise).
PREFIX ?= /usr/local
install: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARO_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD_DIR) -j$(JOBS)
	cmake --install $(BUILD_DIR)
	-update-mime-database $(PREFIX)/share/mime 2>/dev/null
	-update-desktop-database $(PREFIX)/share/applications 2>/dev/null

# Coverage-guided fuzzing of the readers of outside data (clang's libFuzzer):
# the design-file reader, the settings file, the RTF reader, then each
# picture decoder, FUZZ_SECONDS each.
# Every fuzzer stops at the first undefined behaviour, not only at a crash.
FUZZ_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DPENNARO_FUZZ=ON -DPENNARO_TESTS=OFF
	cmake --build build-fuzz -j$(JOBS) --target design_reader_fuzzer profile_file_fuzzer rtf_reader_fuzzer $(PICTURE_FUZZERS:%=picture_%_fuzzer)
	mkdir -p build-fuzz/corpus build-fuzz/corpus-ini build-fuzz/corpus-rtf
	$(FUZZ_ENV) build-fuzz/bin/design_reader_fuzzer build-fuzz/corpus fuzz/corpus -dict=fuzz/design.dict -max_total_time=$${FUZZ_SECONDS:-60}
	$(FUZZ_ENV) build-fuzz/bin/profile_file_fuzzer build-fuzz/corpus-ini fuzz/corpus-ini -max_total_time=$${FUZZ_SECONDS:-60}
	$(FUZZ_ENV) build-fuzz/bin/rtf_reader_fuzzer build-fuzz/corpus-rtf fuzz/corpus-rtf -dict=fuzz/rtf.dict -max_total_time=$${FUZZ_SECONDS:-60}
	for k in $(PICTURE_FUZZERS); do \
	  mkdir -p build-fuzz/corpus-pictures-$$k && \
	  $(FUZZ_ENV) build-fuzz/bin/picture_$${k}_fuzzer build-fuzz/corpus-pictures-$$k fuzz/corpus-pictures/$$k \
	    -max_total_time=$${FUZZ_SECONDS:-60} || exit 1; \
	done

# Benchmarks of the hot paths, in a release build.
bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_BENCH=ON -DPENNARO_TESTS=OFF
	cmake --build build-bench -j$(JOBS) --target pennaro_bench pennaro_print_bench pennaro_picture_bench pennaro_richtext_bench
	build-bench/bin/pennaro_bench
	build-bench/bin/pennaro_print_bench
	build-bench/bin/pennaro_picture_bench
	build-bench/bin/pennaro_richtext_bench

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) build-fuzz build-bench
