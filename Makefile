# make run   - install what running needs (if missing), build, start Melkova
#              as installed (build/stage): settings in ~/.config/melkova
# make test  - install what testing needs besides (if missing), build, run
#              every test headless
# make deb   - build the Debian package (build/melkova_*.deb)
# make install - cmake --install into PREFIX (default /usr/local)
# make bench - build and run the benchmarks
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

PREFIX ?= /usr/local

.PHONY: deps deps-test configure build run test test-sanitize bench clean deb install

deps:
	@sh tools/setup-deps.sh run

deps-test:
	@sh tools/setup-deps.sh test

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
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

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@set -e; mkdir -p /tmp/melko-xdg && chmod 700 /tmp/melko-xdg; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=/tmp/melko-xdg $$b; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

deb: build
	@sh tools/setup-deps.sh deb
	cd $(BUILD) && cpack -G DEB

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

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
