# Kettlefern. `make play` and `make check` set up a fresh Debian machine
# (installing what is missing), build, and play or test.
#
# `make play` builds as anyone building the game would; the project's own
# checks (test, asan, release, check) build with warnings as errors. Each kind
# of build has a folder of its own, so a check never changes the build that
# `make play` runs: build/ the player's, build-test/ the tests' (warnings as
# errors), build-asan/ the sanitizers', build-release/ the packager's,
# build-fuzz/ libFuzzer's (clang), build-deb/ the Debian package's.

BUILD ?= build
TEST_BUILD ?= build-test
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)

# The game's folders (game-folders.txt, which CMakeLists.txt reads too) and
# the rest of the code, for the style targets.
GAME_FOLDERS := $(shell sed -e 's/\#.*//' game-folders.txt)
STYLE_FOLDERS = $(wildcard $(sort $(GAME_FOLDERS) engine app tests bench tools))
STYLE_FILES = $(shell find $(STYLE_FOLDERS) -name '*.cpp' -o -name '*.h' | sort)

# Every build goes through ccache when it is there (scripts/install-deps.sh installs it): a
# second `make check` on a machine compiles only what changed, in each of its four builds.
# CCACHE= (empty) builds without it.
CCACHE ?= $(shell command -v ccache 2>/dev/null)
LAUNCHER = $(if $(CCACHE),-DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
CMAKE_CONFIGURE = cmake $(LAUNCHER)
CONFIGURE = $(CMAKE_CONFIGURE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build play check po test test-build art asan release bench format format-check clean install deb deb-check deb-repro \
  install-deb screenshots kill-soak fuzz fuzz-build fuzz-check soak web-deps web-libs web web-play web-smoke web-bench

# `make install PREFIX=...` (and DESTDIR=... for staging): the binary goes to
# PREFIX/games when PREFIX is /usr, else to PREFIX/bin; the content to
# PREFIX/share/kettlefern.
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

deps:
	@bash scripts/install-deps.sh

# Configured once; again only when the folder's settings are a check's (warnings as errors, which
# `make test` left here when it shared this folder).
build: deps
	@test -f $(BUILD)/CMakeCache.txt && ! grep -qx 'KF_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  $(CONFIGURE) -DKF_WERROR=OFF
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/kettlefern

# The JVM test of the device bridge needs the JDK that make deps installs
# (KF_NO_JDK=1 installs none, and leaves the test out).
JVM_TESTS := $(if $(filter 1,$(KF_NO_JDK)),OFF,ON)

# The build of the tests, in $(TEST_BUILD): the build type of `make build`, with warnings as errors.
# The tests include the browser's (label web): the web build is made first.
test-build: deps web
	$(CMAKE_CONFIGURE) -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKF_WERROR=ON \
	  -DKF_JVM_TESTS=$(JVM_TESTS) -DKF_WEB_BUILD=$(CURDIR)/$(WEB_BUILD)
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again under the address and undefined-behaviour sanitizers.
asan: deps
	$(CMAKE_CONFIGURE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_BENCHMARKS=OFF -DKF_WERROR=ON \
	  -DKF_JVM_TESTS=$(JVM_TESTS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The build a packager makes (Release, everything: the optimiser warns about
# other things), with warnings as errors; built, not run.
release: deps
	$(CMAKE_CONFIGURE) -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKF_BENCHMARKS=ON -DKF_WERROR=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

bench: build
	./$(BUILD)/bench/kf_bench

check: format-check test asan release fuzz-check deb-check
	./$(TEST_BUILD)/bench/kf_bench --benchmark_min_time=0.05

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian source and binary packages (debian/), built by dpkg-buildpackage
# from a clean copy of the tree into $(DEB_BUILD): kettlefern_VERSION_ARCH.deb
# beside its .dsc, source tarball and .changes. DEB_BUILD_OPTIONS=nocheck
# leaves the tests out.
DEB_BUILD ?= build-deb
deb: deps
	JOBS=$(JOBS) bash scripts/build-deb.sh $(DEB_BUILD)

# The package checked: two builds of the same tree in two folders give the
# same bytes; lintian (pedantic) finds nothing; the package holds what a
# desktop needs and its binary plays on the packaged content. The package's
# own tests already ran in the build of the tests, so not again here.
deb-check: deb-repro
	lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
	  $(DEB_BUILD)/a/kettlefern_*.changes
	cmp dist/copyright debian/copyright
	bash tests/dist/deb_package.sh $(DEB_BUILD)/a/kettlefern_*_$$(dpkg --print-architecture).deb

# Two package builds (no tests) of one copy of the tree, in two folders, through ccache when it
# is there: the second compiles nothing again.
deb-repro: deps
	mkdir -p $(DEB_BUILD)
	bash scripts/build-deb.sh --tree $(DEB_BUILD)/tree.tar
	DEB_BUILD_OPTIONS=nocheck JOBS=$(JOBS) KF_DEB_LAUNCHER=$(CCACHE) bash scripts/build-deb.sh $(DEB_BUILD)/a $(DEB_BUILD)/tree.tar
	DEB_BUILD_OPTIONS=nocheck JOBS=$(JOBS) KF_DEB_LAUNCHER=$(CCACHE) bash scripts/build-deb.sh $(DEB_BUILD)/elsewhere/b \
	  $(DEB_BUILD)/tree.tar
	cmp $(DEB_BUILD)/a/kettlefern_*_$$(dpkg --print-architecture).deb \
	  $(DEB_BUILD)/elsewhere/b/kettlefern_*_$$(dpkg --print-architecture).deb
	@echo "deb-repro: the two builds' packages are byte for byte the same"

# Installs that package with apt (not part of check).
install-deb: deb
	$(SUDO) apt install -y "$$(realpath "$$(ls -t $(DEB_BUILD)/kettlefern_*.deb | grep -v dbgsym | head -n 1)")"

# The store pictures in dist/screenshots, taken by the game itself.
screenshots: build
	rm -rf $(BUILD)/screenshots-data
	SDL_AUDIODRIVER=dummy ./$(BUILD)/kettlefern --headless --seed 1 --data-dir $(BUILD)/screenshots-data \
	  --script dist/screenshots.play --screenshot-dir dist/screenshots

# The save killed with SIGKILL at 500 random moments (`make check` runs 50 in ctest), then the
# game itself at 300 moments of chapters 15 to 26 (ctest: 60); SEED=N repeats a run's moments.
KILLS ?= 500
STORY_KILLS ?= 300
kill-soak: test-build
	./$(TEST_BUILD)/tests/kf_prefs_kill_soak --kills $(KILLS) $(if $(SEED),--seed $(SEED))
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ./$(TEST_BUILD)/tests/kf_story_kill_soak \
	  --bin $(TEST_BUILD)/kettlefern --content content --plays tests/play --kills $(STORY_KILLS) \
	  $(if $(SEED),--seed $(SEED))

# The fuzz targets of tests/fuzz (scene loader, save reader, play-script
# parser, sound recipes), under libFuzzer's time and memory limits, built with clang's libFuzzer in a folder of their own. `make fuzz`
# first runs every input that ever crashed them, then fuzzes each for
# FUZZ_SECONDS; `make check` the same for FUZZ_CHECK_SECONDS (through ctest
# there). What they learn stays in $(FUZZ_BUILD)/fuzz/TARGET/corpus.
FUZZ_SECONDS ?= 60
FUZZ_CHECK_SECONDS ?= 15
FUZZ_TARGETS = scene prefs playscript sound
fuzz-build: deps
	$(CMAKE_CONFIGURE) -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKF_FUZZ=ON \
	  -DKF_BENCHMARKS=OFF -DKF_WERROR=ON -DKF_FUZZ_CHECK_SECONDS=$(FUZZ_CHECK_SECONDS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target kf_fuzz

fuzz: fuzz-build
	@status=0; for t in $(FUZZ_TARGETS); do \
	  tests/fuzz/run.sh fuzz $$t $(FUZZ_BUILD)/tests/fuzz/kf_fuzz_$$t $(FUZZ_SECONDS) $(CURDIR)/$(FUZZ_BUILD)/fuzz || status=1; \
	done; exit $$status

fuzz-check: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

# The monkey soak on the sanitizer build: SOAK_FRAMES frames in every scene of
# the build list (SOAK_SCENES="0 1" for some), from SOAK_SEED (a new one each
# run unless given; a failure prints the seed and how to replay it). `make
# check` runs 20000 frames a scene in ctest (the soak test, seed 1).
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= $(shell date +%s)
SOAK_SCENES ?=
soak: deps
	$(CMAKE_CONFIGURE) -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_BENCHMARKS=OFF -DKF_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target kettlefern kf_monkey
	tests/soak/soak.sh $(ASAN_BUILD)/kettlefern $(ASAN_BUILD)/tests/kf_monkey $(CURDIR)/content \
	  $(SOAK_FRAMES) $(SOAK_SEED) $(CURDIR)/$(ASAN_BUILD)/soak-long $(SOAK_SCENES)

# The translations' template rewritten from the English texts, and merged into every
# translation (gettext's msgmerge), after a text of the game changed.
po: build
	./$(BUILD)/kf_textgen pot po/kettlefern.pot
	for code in $$(sed -e 's/#.*//' po/LINGUAS); do \
	  msgmerge --quiet --update --backup=none --no-wrap po/$$code.po po/kettlefern.pot || exit 1; \
	done

# The pictures of content/ (everything under content/art, and content/icon.svg) made again
# from their sources in tools/artgen (make_art.py there says which makes what). ctest's
# art-check fails when a committed picture is not what they make.
art:
	python3 tools/artgen/make_art.py content

format: deps
	@clang-format -i $(STYLE_FILES)

# Fails on any file that `make format` would change.
format-check: deps
	@echo "clang-format --dry-run --Werror (every C++ file of the project)"
	@clang-format --dry-run --Werror $(STYLE_FILES)

# The WebAssembly build: `make web-deps` installs emscripten and the headless browser and
# unpacks the libraries' Debian sources into KF_WEB_CACHE (~/.cache/kettlefern-web unless
# set); `make web-libs` builds them there as wasm static libraries, once; `make web` builds
# the game with emscripten into $(WEB_BUILD) and writes the site, $(WEB_BUILD)/site (the
# page, its .js, .wasm and .data), and the test runner, $(WEB_BUILD)/runner; `make web-play`
# serves the site on 127.0.0.1; `make web-smoke` links a small page with the libraries and
# runs it in headless Chromium; `make web-bench` measures the page beside the native build.
WEB_BUILD ?= build-web
WEB_PORT ?= 8030
WEB_CACHE = $(or $(KF_WEB_CACHE),$(HOME)/.cache/kettlefern-web)
web-deps:
	@bash scripts/web-deps.sh

web-libs: web-deps
	@JOBS=$(JOBS) bash scripts/web-libs.sh

web: web-libs
	@JOBS=$(JOBS) WEB_BUILD=$(WEB_BUILD) bash scripts/web-build.sh

web-play: web
	@echo "web-play: the game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	python3 tests/web/serve.py --port $(WEB_PORT) $(WEB_BUILD)/site

web-smoke: web-libs
	@bash tests/web/smoke.sh $(BUILD)/web-smoke

web-bench: web build
	python3 tests/web/bench.py --site $(WEB_BUILD)/site --native $(BUILD)/kettlefern --content content

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WEB_BUILD)
