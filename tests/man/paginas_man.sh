#!/usr/bin/env bash
# Each manual page, rendered as man shows it, describes every command its program's --help
# lists (the command starts a line) and names every option, and runs no two commands of an
# example together on one line.
# Arguments: the folder of the .scd pages, then the programs (telvimar, telvimar-cli, ...).
set -euo pipefail
paginas="$1"
shift
fallos=0
for programa in "$@"; do
  nombre="$(basename "$programa")"
  texto="$(scdoc < "$paginas/$nombre.1.scd" | MANWIDTH=200 man -l - 2>/dev/null | col -b)"
  ayuda="$(QT_QPA_PLATFORM=offscreen "$programa" --help)"
  # Commands: the first word of a help line indented by two spaces, when it is a word of
  # letters; options: every --word the help names.
  for orden in $(sed -nE 's/^  ([a-z][a-z]+)( .*)?$/\1/p' <<<"$ayuda" | sort -u); do
    if ! grep -qE "^[[:space:]]+$orden( |$)" <<<"$texto"; then
      echo "$nombre.1: no describe la orden \"$orden\", que lista $nombre --help" >&2
      fallos=1
    fi
  done
  for opcion in $(grep -oE -- '--[a-z][a-z-]+' <<<"$ayuda" | sort -u); do
    if ! grep -qwF -- "$opcion" <<<"$texto"; then
      echo "$nombre.1: no nombra la opción \"$opcion\", que lista $nombre --help" >&2
      fallos=1
    fi
  done
  if grep -nE "^[[:space:]]*$nombre .* $nombre " <<<"$texto" >&2; then
    echo "$nombre.1: dos órdenes en una línea" >&2
    fallos=1
  fi
  if grep -nE '\bGeneral[A-Z]' <<<"$texto" >&2; then
    echo "$nombre.1: una ruta del registro ha perdido su \\" >&2
    fallos=1
  fi
done
exit "$fallos"
