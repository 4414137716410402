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
# It knows just enough to answer the rank probe (red's general alone on its back rank).
mode=${FAKE_ENGINE_MODE:-good}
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
  case $line in
    uci)
      [[ $mode == slow ]] && sleep 2
      echo "id name Fake Engine"
      [[ $mode != zero ]] && echo "option name UCI_Variant type combo default chess var chess var xiangqi"
      echo "uciok" ;;
    isready) echo "readyok" ;;
    position*) position=$line ;;
    "go infinite") infinite=1 ;;
    go*) answer ;;
    stop) [[ -n $infinite ]] && { infinite=; answer; } ;;
    quit) exit 0 ;;
  esac
done
