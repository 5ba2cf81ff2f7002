# Kettlefern. `make play` and `make check` set up a fresh Debian machine
# (installing what is missing), build, and play or test.
#
# `make play` builds as anyone building the game would; the project's own
# checks (test, asan, release, check) build with warnings as errors.

BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)

# The game's folders (game-folders.txt, which CMakeLists.txt reads too) and
# the rest of the code, for the style targets.
GAME_FOLDERS := $(shell sed -e 's/\#.*//' game-folders.txt)
STYLE_FOLDERS = $(wildcard $(GAME_FOLDERS) engine app tests bench)
STYLE_FILES = $(shell find $(STYLE_FOLDERS) -name '*.cpp' -o -name '*.h' | sort)

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build play check test asan release bench format format-check clean install deb \
  install-deb screenshots kill-soak fuzz fuzz-build fuzz-check soak

# `make install PREFIX=...` (and DESTDIR=... for staging): the binary goes to
# PREFIX/games when PREFIX is /usr, else to PREFIX/bin; the content to
# PREFIX/share/kettlefern.
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

deps:
	@bash scripts/install-deps.sh

build: deps
	@test -f $(BUILD)/CMakeCache.txt || $(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/kettlefern

test: deps
	$(CONFIGURE) -DKF_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again under the address and undefined-behaviour sanitizers.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_BENCHMARKS=OFF -DKF_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The build a packager makes (Release, everything: the optimiser warns about
# other things), with warnings as errors; built, not run.
release: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKF_BENCHMARKS=ON -DKF_WERROR=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

bench: build
	./$(BUILD)/bench/kf_bench

check: format-check test asan release fuzz-check
	./$(BUILD)/bench/kf_bench --benchmark_min_time=0.05

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/kettlefern_VERSION_ARCH.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# Installs that package with apt (not part of check).
install-deb: deb
	$(SUDO) apt install -y "$$(realpath "$$(ls -t $(BUILD)/kettlefern_*.deb | head -n 1)")"

# The store pictures in dist/screenshots, taken by the game itself.
screenshots: build
	rm -rf $(BUILD)/screenshots-data
	SDL_AUDIODRIVER=dummy ./$(BUILD)/kettlefern --headless --seed 1 --data-dir $(BUILD)/screenshots-data \
	  --script dist/screenshots.play --screenshot-dir dist/screenshots

# The save killed with SIGKILL at 500 random moments (`make check` runs 50 in ctest), then the
# game itself at 300 moments of chapters 15 to 26 (ctest: 60); SEED=N repeats a run's moments.
KILLS ?= 500
STORY_KILLS ?= 300
kill-soak: build
	./$(BUILD)/tests/kf_prefs_kill_soak --kills $(KILLS) $(if $(SEED),--seed $(SEED))
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ./$(BUILD)/tests/kf_story_kill_soak \
	  --bin $(BUILD)/kettlefern --content content --plays tests/play --kills $(STORY_KILLS) \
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
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKF_FUZZ=ON \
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
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_BENCHMARKS=OFF -DKF_WERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target kettlefern kf_monkey
	tests/soak/soak.sh $(ASAN_BUILD)/kettlefern $(ASAN_BUILD)/tests/kf_monkey $(CURDIR)/content \
	  $(SOAK_FRAMES) $(SOAK_SEED) $(CURDIR)/$(ASAN_BUILD)/soak-long $(SOAK_SCENES)

format: deps
	@clang-format -i $(STYLE_FILES)

# Fails on any file that `make format` would change.
format-check: deps
	@echo "clang-format --dry-run --Werror (every C++ file of the project)"
	@clang-format --dry-run --Werror $(STYLE_FILES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
