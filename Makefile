# Kettlefern. `make play` and `make check` set up a fresh Debian machine
# (installing what is missing), build, and play or test.

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: deps build play check test asan bench format clean install deb install-deb screenshots

# `make install PREFIX=...` (and DESTDIR=... for staging): the binary goes to
# PREFIX/games when PREFIX is /usr, else to PREFIX/bin; the content to
# PREFIX/share/kettlefern.
PREFIX ?= /usr/local
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/kettlefern

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKF_SANITIZE=ON -DKF_BENCHMARKS=OFF

# The tests again under the address and undefined-behaviour sanitizers.
asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/kf_bench

check: test asan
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

format:
	find engine app core localisation menu story rooms levels bonus behaviours tests bench \
	  -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
