#!/usr/bin/env python3
"""Checks the Debian package the way a player's machine would meet it.

    tests/package/check_package.py [PACKAGE.deb]   (default: the newest build/package/*.deb)

Unpacks the package into a fresh temporary root (dpkg -x), runs the
installed game there for some frames under Xvfb as an ordinary user (the
user "nobody" when this runs as root) with a fresh home, and checks that it
found its stages relative to its own folder, drew the board (screenshot in
build/artefacts/package-game.png) and kept its preferences under the XDG
folder of that home. Runs the installed stage tool on an installed stage,
and asks lintian for errors. Without dpkg, Xvfb or lintian the test is
skipped, except under CI (CI=true), where that is a failure.
"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ARTEFACTS = ROOT / "build" / "artefacts"
sys.path.insert(0, str(ROOT / "tests" / "web"))
from play_stage_one import decode_png, hsv  # noqa: E402  (one PNG reader for both tests)


class Failure(Exception):
    pass


def run(command, *, user=None, env=None, timeout=120):
    """Runs a command (as `user` when given); its exit status and output."""
    if user is not None:
        command = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--", *command]
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    return result.returncode, result.stdout + result.stderr


def player():
    """The ordinary user the game runs as: this user, or nobody when this is root."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else None


def check_game(install, home, user):
    game = install / "usr" / "games" / "bloomlight"
    shot = home / "shot.png"
    env = {"PATH": "/usr/bin:/bin", "HOME": str(home), "ALSOFT_DRIVERS": "null"}
    status, output = run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(game), "--no-intro", "--log", "--frames", "90",
                          "--screenshot", str(shot)], user=user, env=env)
    (ARTEFACTS / "package-game.log").write_text(output)
    if status != 0:
        raise Failure(f"the installed game ended with status {status}:\n{output[-2000:]}")
    stage = install / "usr" / "share" / "games" / "bloomlight" / "StreamingAssets" / "Stage_1.tvp"
    if str(stage) not in output:
        raise Failure(f"the installed game did not read {stage} (log in build/artefacts/package-game.log)")
    if not shot.exists():
        raise Failure("the installed game wrote no screenshot")
    shutil.copy(shot, ARTEFACTS / "package-game.png")
    width, height, rows = decode_png(shot.read_bytes())
    floor = sum(1 for y in range(0, height, 8) for x in range(0, width, 8)
                if (lambda s, v: s < 0.2 and v > 0.55)(*hsv(*(c / 255 for c in rows[y][x * 3:x * 3 + 3]))[1:]))
    if floor < 0.1 * (width // 8) * (height // 8):
        raise Failure("the installed game's screenshot shows no board")
    prefs = home / ".config" / "bloomlight" / "prefs"
    if not prefs.exists() or "Stage_1_IsClear" not in prefs.read_text():
        raise Failure(f"the installed game kept no preferences in {prefs}")
    if not (home / ".local" / "share" / "bloomlight").is_dir():
        raise Failure("the installed game made no folder under ~/.local/share")


def check_stage_tool(install, user):
    tool = install / "usr" / "games" / "bloomlight-stage"
    stage = install / "usr" / "share" / "games" / "bloomlight" / "StreamingAssets" / "Stage_1.tvp"
    status, output = run([str(tool), "validate", str(stage)], user=user)
    if status != 0 or f"{stage}: ok" not in output:
        raise Failure(f"the installed stage tool did not find the installed stage 1 sound:\n{output}")
    moves = (ROOT / "data" / "stages" / "src" / "Stage_1.moves").read_text().strip().replace("\n", "; ")
    status, output = run([str(tool), "play", str(stage), "--moves", moves], user=user)
    if status != 0 or '"cleared": true' not in output:
        raise Failure(f"the installed stage tool did not clear stage 1 with its solution:\n{output}")


def check_lintian(package):
    status, output = run(["lintian", "--fail-on", "error", str(package)], timeout=300)
    errors = [line for line in output.splitlines() if line.startswith("E:")]
    if status != 0 or errors:
        raise Failure("lintian reports errors:\n" + "\n".join(errors or [output]))
    return [line for line in output.splitlines() if line.startswith("W:")]


def main():
    in_ci = os.environ.get("CI") == "true"
    missing = [tool for tool in ("dpkg", "xvfb-run", "lintian", "setpriv") if not shutil.which(tool)]
    packages = [Path(sys.argv[1])] if len(sys.argv) > 1 else sorted(
        (ROOT / "build" / "package").glob("bloomlight_*.deb"), key=lambda p: p.stat().st_mtime)
    if missing or not packages or not packages[-1].exists():
        why = f"no {', '.join(missing)}" if missing else "no package (scripts/package)"
        print(f"package test: {why}", file=sys.stderr)
        return 1 if in_ci else 0
    package = packages[-1]
    ARTEFACTS.mkdir(parents=True, exist_ok=True)
    user = player()
    with tempfile.TemporaryDirectory(prefix="bloomlight-package-") as scratch:
        scratch = Path(scratch)
        install, home = scratch / "root", scratch / "home"
        install.mkdir()
        home.mkdir()
        scratch.chmod(0o755)
        if user is not None:
            os.chown(home, user.pw_uid, user.pw_gid)
        try:
            status, output = run(["dpkg", "-x", str(package), str(install)])
            if status != 0:
                raise Failure(f"dpkg -x failed:\n{output}")
            install.chmod(0o755)
            check_game(install, home, user)
            check_stage_tool(install, user)
            warnings = check_lintian(package)
        except Failure as failure:
            print(f"package test FAILED: {failure}", file=sys.stderr)
            return 1
    contents = subprocess.run(["dpkg-deb", "-c", str(package)], capture_output=True, text=True).stdout
    files = [line.split()[-1] for line in contents.splitlines() if not line.startswith("d")]
    print(f"package test passed: {package.name}, {package.stat().st_size // 1024} KiB, {len(files)} files; "
          f"lintian: no errors, {len(warnings)} warnings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
