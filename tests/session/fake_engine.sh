#!/bin/bash
# A stand-in UCI engine for the engine client's tests. FAKE_ENGINE_MODE chooses how it behaves:
#   good     counts ranks from 1 and offers UCI_Variant; answers the start position and the
#            position after red's central cannon with fixed lines (default)
#   zero     the same answers with ranks counted from 0, and no UCI_Variant
#   slow     good, after two seconds before uciok
#   silent   never answers a search
#   garbage  answers a search with words that are no move
#   illegal  answers a search with a move the general cannot make
#   crash    answers the first search and dies at the second
#   nouci    never answers `uci`
#   chess    offers UCI_Variant without xiangqi
#   flood    answers a search with bytes that never end in a line
#   chatter  answers `uci` with lines that never end
#   long     good, with a line of 100 KiB before its answer to a search
#   stays    good, but lives on for a minute when its input ends: only its parent's death ends it
#   late     good, but answers a search after seven seconds
# FAKE_ENGINE_NAME, when set, is the name it gives in `id name` (else "Fake Engine").
# It knows just enough to answer the rank probe (red's general alone on its back rank). When
# FAKE_ENGINE_LOG names a file, it writes there "start" and its process id, then every line it is
# sent.
mode=${FAKE_ENGINE_MODE:-good}
log=${FAKE_ENGINE_LOG:-/dev/null}
echo "start $$" >>"$log"
base=1
[[ $mode == zero ]] && base=0
r() { echo $(($1 + base)); }  # an ICCS rank as this engine counts it

searches=0
answer() {
  if [[ $position == *"3k5/9/9/9"* ]]; then
    echo "bestmove e$(r 0)e$(r 1)"
    return
  fi
  searches=$((searches + 1))
  case $mode in
    silent) return ;;
    garbage) echo "hello there"; echo "bestmove xyzzy"; return ;;
    illegal) echo "bestmove e$(r 0)e$(r 2)"; return ;;
    crash) ((searches > 1)) && kill -KILL $$ ;;
    flood) exec tr '\0' x </dev/zero ;;
    long) echo "info string $(head -c 102400 /dev/zero | tr '\0' x)" ;;
    late) sleep 7 ;;
  esac
  if [[ $position == *moves* ]]; then
    echo "info depth 3 score mate 2 pv h$(r 7)e$(r 7)"
    echo "bestmove h$(r 7)e$(r 7)"
  else
    echo "info depth 1 score cp 20 pv h$(r 2)e$(r 2)"
    echo "info depth 2 score cp 99 lowerbound pv b$(r 0)c$(r 2)"
    echo "info string thinking"
    # The chariot cannot jump its soldier: the line is good up to black's cannon.
    echo "info depth 2 seldepth 4 multipv 1 score cp 30 nodes 100 pv h$(r 2)e$(r 2) h$(r 7)e$(r 7) a$(r 0)a$(r 8) b$(r 0)c$(r 2)"
    echo "bestmove h$(r 2)e$(r 2) ponder h$(r 7)e$(r 7)"
  fi
}

infinite=
while read -r line; do
  echo "$line" >>"$log"
  case $line in
    uci)
      case $mode in
        nouci) continue ;;
        chatter) exec yes "info string chatter" ;;
        slow) sleep 2 ;;
      esac
      echo "id name ${FAKE_ENGINE_NAME:-Fake Engine}"
      case $mode in
        zero) ;;
        chess) echo "option name UCI_Variant type combo default chess var chess var shogi" ;;
        *) echo "option name UCI_Variant type combo default chess var chess var xiangqi" ;;
      esac
      echo "uciok" ;;
    isready) echo "readyok" ;;
    position*) position=$line ;;
    "go infinite") infinite=1 ;;
    go*) answer ;;
    stop) [[ -n $infinite ]] && { infinite=; answer; } ;;
    quit) exit 0 ;;
  esac
done
[[ $mode == stays ]] && exec sleep 60
