# bash completion for atelion-cli. The verbs, their options and the file kinds they take are read
# from the program's own --help texts, so new verbs complete without a change here.

_atelion_cli_verbs()
{
    "$1" --help 2>/dev/null | awk '/^  [a-z]/ { print $1 }'
}

# The words of a verb's synopsis: options and placeholders such as PROJECT.QV3.
_atelion_cli_synopsis()
{
    "$1" "$2" --help 2>/dev/null
}

_atelion_cli()
{
    local cur prev cli verb synopsis
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    cli=${COMP_WORDS[0]}
    COMPREPLY=()

    if [ "$COMP_CWORD" -eq 1 ]; then
        COMPREPLY=($(compgen -W "$(_atelion_cli_verbs "$cli") --help" -- "$cur"))
        return
    fi
    verb=${COMP_WORDS[1]}
    synopsis=$(_atelion_cli_synopsis "$cli" "$verb")

    case $prev in
        --port)
            COMPREPLY=($(compgen -W "COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8" -- "$cur"))
            local devices
            devices=$(compgen -G "/dev/tty[SAU]*"; compgen -G "/dev/serial/by-id/*")
            [[ $cur == /* ]] && COMPREPLY+=($(compgen -W "$devices" -- "$cur"))
            return
            ;;
        --lang)
            COMPREPLY=($(compgen -W "zh en" -- "$cur"))
            return
            ;;
        --firmware)
            COMPREPLY=($(compgen -W "new old" -- "$cur"))
            return
            ;;
        -o | --output | --firmware-file)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        options=$(grep -o -- '--\?-[a-z][a-z-]*' <<<"$synopsis" | sort -u)
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi

    # Sub-actions ("macro list", "pictures add") are the words after the verb in its usage lines.
    if [ "$COMP_CWORD" -eq 2 ]; then
        local actions
        actions=$(awk -v v="$verb" '$1 == v && $2 ~ /^[a-z]+$/ { print $2 }' <<<"$synopsis" | sort -u)
        if [ -n "$actions" ]; then
            COMPREPLY=($(compgen -W "$actions" -- "$cur"))
            return
        fi
    fi

    # Files of the kinds the synopsis names (PROJECT.QV3, IMAGE.bin, FILE.Mac), and folders.
    local extensions pattern
    extensions=$(grep -o '[A-Z]\+\.[A-Za-z0-9]\+' <<<"$synopsis" | sed 's/.*\.//' | sort -u)
    compopt -o filenames 2>/dev/null
    if [ -z "$extensions" ]; then
        COMPREPLY=($(compgen -f -- "$cur"))
        return
    fi
    pattern="!*.@($(tr '\n' '|' <<<"$extensions" | sed 's/|$//'))"
    COMPREPLY=($(compgen -d -- "$cur"; compgen -f -X "$pattern" -- "$cur"))
}

complete -F _atelion_cli atelion-cli
