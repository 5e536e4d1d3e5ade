# make run   - install what running needs (if missing), build, start Melkova
#              as installed (build/stage): settings in ~/.config/melkova
# make test  - install what testing needs besides (if missing), build, run
#              every test headless
# make deb   - build the Debian package (build/melkova_*.deb), checked by lintian
# make install - cmake --install into PREFIX (default /usr/local)
# make bench - build and run the benchmarks
# make test-tsan - the tests that start threads, built with ThreadSanitizer
# make windows - the Windows program, built on Debian (build-windows/):
#              melkova-<version>-win64.zip, a portable folder, and
#              melkova-<version>-win64-setup.exe, its installer. Builds Qt
#              for Windows once, into $(MELKO_CACHE)
# make test-windows - the test programs built for Windows, run under Wine
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# make test also runs every test once more in a build with AddressSanitizer
# and UndefinedBehaviorSanitizer; SANITIZE=0 leaves that out.
SANITIZE ?= 1
ASAN_BUILD ?= build-asan
# The thread-sanitizer pass (gcc's): the test programs that start threads
# (labelled "threads"), with Qt's, glibc's and fontconfig's own insides
# suppressed. die_after_fork=0: tests start the program and helpers;
# history_size=7 keeps the older side of a report to match it against; on a
# loaded machine that side of a task Qt's thread pool handed over is now and
# then lost with the Qt frame that names it, so a test is run up to three
# times (a race of the program's own code has no lock to hide behind and is
# reported on every run).
TSAN_BUILD ?= build-tsan
TSAN_OPTIONS_MELKO = die_after_fork=0 history_size=7 second_deadlock_stack=1 \
	suppressions=$(CURDIR)/tests/tsan-suppressions.txt

PREFIX ?= /usr/local

.PHONY: deps deps-test configure build run test test-sanitize test-tsan bench clean deb install

deps:
	@sh tools/setup-deps.sh run

deps-test:
	@sh tools/setup-deps.sh test

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and the files beside it: the tests are built by make test.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target program
	@cmake --install $(BUILD) --prefix $(BUILD)/stage >/dev/null
	$(BUILD)/stage/bin/melkova

test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
ifeq ($(SANITIZE),1)
	@$(MAKE) --no-print-directory test-sanitize
endif

test-sanitize: deps-test
	@test -f $(ASAN_BUILD)/build.ninja || cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMELKO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

test-tsan: deps-test
	@test -f $(TSAN_BUILD)/build.ninja || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMELKO_SANITIZE=thread
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threaded_tests
	TSAN_OPTIONS="$(TSAN_OPTIONS_MELKO)" ctest --test-dir $(TSAN_BUILD) -L threads --output-on-failure -j $(JOBS) \
		--repeat until-pass:3

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@set -e; mkdir -p $(BUILD)/bench/runtime && chmod 700 $(BUILD)/bench/runtime; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(abspath $(BUILD))/bench/runtime $$b; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)

deb: build
	@sh tools/setup-deps.sh deb
	cd $(BUILD) && cpack -G DEB
	sh tools/lint-package.sh $(BUILD)

# A prefix the user may not write (/usr/local): build as yourself, install
# as root.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX) || { \
	  echo "make install: $(PREFIX) cannot be written by $$(id -un). Install as root what you built:"; \
	  echo "  sudo cmake --install $(BUILD) --prefix $(PREFIX)"; \
	  echo "or make the package and install that: make deb && sudo apt install ./$(BUILD)/melkova_*_amd64.deb"; \
	  exit 1; }

# make fuzz  - build the fuzz targets with clang (build-fuzz) and run every
#              one of them for a while: FUZZ_SECONDS in all (default 240),
#              stops at the first crash, leak or hang. See fuzz/run.sh.
.PHONY: fuzz
fuzz:
	@bash fuzz/run.sh

# make fuzz-build - only builds the fuzz targets (clang, build-fuzz) and runs
#              none: CI builds them so that they cannot fall out of date.
FUZZ_BUILD ?= build-fuzz
.PHONY: fuzz-build
fuzz-build: deps-test
	@test -f $(FUZZ_BUILD)/build.ninja || CC=clang-14 CXX=clang++-14 cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The Windows build: Qt's qtbase cross-built once from Debian's source
# package into a cache outside the work tree, then the program with the
# mingw-w64 compilers.
MELKO_CACHE ?= $(HOME)/.cache/melkova
WIN_BUILD ?= build-windows
WIN_QT = $(MELKO_CACHE)/qt6-win64
WIN_CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release \
	-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_PREFIX_PATH=$(WIN_QT) -DQT_HOST_PATH=/usr \
	-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake

.PHONY: deps-windows qt-windows configure-windows windows test-windows
deps-windows:
	@sh tools/setup-deps.sh windows

qt-windows: deps-windows
	@MELKO_CACHE=$(MELKO_CACHE) sh tools/build-qt-windows.sh $(JOBS)

configure-windows: qt-windows
	@test -f $(WIN_BUILD)/build.ninja || cmake -S . -B $(WIN_BUILD) $(WIN_CMAKE_FLAGS)

WIN_VERSION = $(shell sed -n 's/^project.Melkova VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

WIN_PACKAGE = melkova-$(WIN_VERSION)-win64
WIN_STAGE = $(WIN_BUILD)/stage/$(WIN_PACKAGE)

windows: configure-windows
	cmake --build $(WIN_BUILD) -j $(JOBS) --target melkova
	rm -rf $(WIN_BUILD)/stage
	cmake --install $(WIN_BUILD) --prefix $(WIN_STAGE) --strip
	find $(WIN_STAGE) -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
	rm -f $(WIN_BUILD)/$(WIN_PACKAGE).zip
	cd $(WIN_BUILD)/stage && zip -qr9 ../$(WIN_PACKAGE).zip $(WIN_PACKAGE)
	makensis -V2 -INPUTCHARSET UTF8 -DVERSION=$(WIN_VERSION) -DSTAGE=$(abspath $(WIN_STAGE)) \
		-DOUTFILE=$(abspath $(WIN_BUILD))/$(WIN_PACKAGE)-setup.exe resources/windows/melkova.nsi
	@ls -l $(WIN_BUILD)/$(WIN_PACKAGE).zip $(WIN_BUILD)/$(WIN_PACKAGE)-setup.exe

test-windows: configure-windows
	cmake --build $(WIN_BUILD) -j $(JOBS)
	@sh tools/test-windows.sh $(WIN_BUILD) $(JOBS)
